// Ids of dialog 201 "JRE Not Found", shared by the resource script and the code.
#pragma once

#define IDD_JRE_NOT_FOUND 201
#define IDC_JRE_PATH 201
#define IDC_JRE_BROWSE 202
#define IDC_JRE_MESSAGE 203
#define IDC_JRE_ICON 204
#define IDC_JRE_LINK 205
#define IDC_JRE_HINT 206

// The public Java download page, shown and opened by the link.
#define JRE_DOWNLOAD_ADDRESS "https://java.com/"
