#include "splash/splash_picture.h"

#include "app/util/paths.h"
#include "app/util/system_libraries.h"

namespace {
const LONG kHimetricPerInch = 2540;
}

// MulDiv rounds to nearest. At 144 dpi a bitmap 100 pixels wide reports 1764 HIMETRIC: 144 * 1764
// / 2540 gives back 100, and 100 * 144 / 96 gives 150. A metafile of 2540 HIMETRIC, one inch,
// gives 144 and is not scaled again.
int splashPixels(LONG himetric, int dpi, bool raster) {
    int pixels = MulDiv(dpi, himetric, kHimetricPerInch);
    return raster ? MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI) : pixels;
}

void screenDpi(int& horizontal, int& vertical) {
    UniqueScreenDc screen(GetDC(nullptr));
    horizontal = GetDeviceCaps(screen.get(), LOGPIXELSX);
    vertical = GetDeviceCaps(screen.get(), LOGPIXELSY);
}

SplashPicture::~SplashPicture() = default;

void SplashPicture::release() {
    picture.reset();
    himetricWidth = himetricHeight = pixelWidth = pixelHeight = 0;
}

bool SplashPicture::loadFile(const std::string& fileName) {
    release();
    UniqueFile file(CreateFileW(filePath(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE || size == 0) return false;
    // An allocation that can fail: a picture too large to buffer is no picture.
    UniqueGlobal buffer(GlobalAlloc(GMEM_FIXED, size));
    if (!buffer) return false;
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer.get(), size, &read, nullptr) || read == 0) return false;
    return loadMemory(buffer.get(), read);
}

bool SplashPicture::loadMemory(const void* bytes, DWORD count) {
    release();
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count));
    if (!memory) return false;
    void* block = GlobalLock(memory.get());
    if (!block) return false;
    CopyMemory(block, bytes, count);
    GlobalUnlock(memory.get());

    // The stream frees the block when it is released.
    const SystemEntries& ole = systemEntries();
    if (!ole.createStreamOnHGlobal || !ole.oleLoadPicture) return false;
    UniqueCom<IStream> stream;
    if (FAILED(ole.createStreamOnHGlobal(memory.get(), TRUE, stream.put()))) return false;
    // Given up only once the stream exists: on the returns above, the block is still freed here,
    // and after this point a second free would hit memory the stream owns.
    memory.release();

    if (FAILED(ole.oleLoadPicture(stream.get(), 0, FALSE, IID_IPicture, reinterpret_cast<void**>(picture.put()))) ||
        !picture)
        return false;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture.get()->get_Width(&w);
    picture.get()->get_Height(&h);
    himetricWidth = w;
    himetricHeight = h;
    SHORT type = PICTYPE_UNINITIALIZED;
    picture.get()->get_Type(&type);
    bool raster = type == PICTYPE_BITMAP || type == PICTYPE_ICON;
    int dpiX, dpiY;
    screenDpi(dpiX, dpiY);
    pixelWidth = splashPixels(himetricWidth, dpiX, raster);
    pixelHeight = splashPixels(himetricHeight, dpiY, raster);
    return true;
}

bool SplashPicture::isLoaded() const { return picture.valid(); }

int SplashPicture::width() const { return pixelWidth; }

int SplashPicture::height() const { return pixelHeight; }

bool SplashPicture::draw(HDC dc, int x, int y, int width, int height) {
    if (!picture) return false;
    // Rendered off screen first, so dc is touched only when the whole picture has been rendered.
    // The locals are destroyed in reverse order: the selection ends before the DC and the bitmap
    // go.
    UniqueGdiObject bitmap(CreateCompatibleBitmap(dc, width, height));
    UniqueMemoryDc memoryDc(CreateCompatibleDC(dc));
    if (!bitmap || !memoryDc) return false;
    SelectedObject selected(memoryDc.get(), bitmap.get());
    // A picture drawn larger than its pixels is smoothed, not repeated pixel by pixel.
    SetStretchBltMode(memoryDc.get(), HALFTONE);
    // Windows requires the brush origin to be set again after HALFTONE is chosen, or the brush can
    // be misaligned.
    SetBrushOrgEx(memoryDc.get(), 0, 0, nullptr);

    // The whole picture; HIMETRIC y runs upward: start at the top edge and walk down.
    HRESULT rendered = picture.get()->Render(memoryDc.get(), 0, 0, width, height, 0, himetricHeight, himetricWidth,
                                             -himetricHeight, nullptr);
    if (SUCCEEDED(rendered)) BitBlt(dc, x, y, width, height, memoryDc.get(), 0, 0, SRCCOPY);
    return SUCCEEDED(rendered);
}
