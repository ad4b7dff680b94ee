// A picture file decoded by the system's picture loader, drawn at the physical size it has at 96 DPI.
#pragma once
#include <windows.h>
#include <ocidl.h>

#include <string>

#include "app/util/owned_resource.h"

class SplashPicture {
public:
    SplashPicture() = default;
    SplashPicture(const SplashPicture&) = delete;
    SplashPicture& operator=(const SplashPicture&) = delete;

    ~SplashPicture();
    bool loadFile(const std::string& fileName);
    bool loadMemory(const void* bytes, DWORD count);
    bool isLoaded() const;
    int width() const;
    int height() const;
    // Renders the whole picture into width x height at x, y of dc.
    bool draw(HDC dc, int x, int y, int width, int height);

private:
    void release();

    UniqueCom<IPicture> picture;
    LONG himetricWidth = 0;
    LONG himetricHeight = 0;
    LONG pixelWidth = 0;
    LONG pixelHeight = 0;
};

// Screen pixels for one side of a picture, himetric HIMETRIC units long, at dpi. The loader gives a
// raster picture (bitmap, icon) the HIMETRIC size of its pixels at the screen's dpi, so it is shown at
// its pixels times dpi / 96; a metafile's HIMETRIC size is physical already.
int splashPixels(LONG himetric, int dpi, bool raster);

// Logical dots per inch of the screen.
void screenDpi(int& horizontal, int& vertical);
