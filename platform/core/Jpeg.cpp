// JPEG through libjpeg-turbo. libjpeg reports fatal errors through error_exit, which must
// not return: it long-jumps back to a setjmp in a function that holds no C++ objects with
// destructors between the setjmp and the libjpeg calls.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"

namespace {

struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

extern "C" void onError(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

extern "C" void onMessage(j_common_ptr cinfo, int level) {
    auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
    // A warning about data that ends early means the picture is cut short: refuse it.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) e->truncated = true;
}

// Library errors jump back to the caller's setjmp; warnings only mark a cut-short picture.
jpeg_error_mgr* initerrors(ErrorMgr& err) {
    jpeg_error_mgr* mgr = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.truncated = false;
    err.message[0] = '\0';
    return mgr;
}

constexpr unsigned kMaxSide = 32768;
constexpr unsigned long kMaxPixels = 64ul * 1024 * 1024;

// Returns false with `message` set on failure. `pixels` receives RGB triplets.
bool decode(const unsigned char* data, unsigned long size, std::vector<unsigned char>* pixels, unsigned* width,
            unsigned* height, char* message) {
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = initerrors(err);
    if (setjmp(err.jump)) {
        // The library's own text is English; the player is told what it means.
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "データが壊れています");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    bool inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxSide ||
        cinfo.image_height > kMaxSide ||
        static_cast<unsigned long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
        std::snprintf(message, JMSG_LENGTH_MAX, "大きさ %u × %u は扱えません", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const unsigned w = cinfo.output_width, h = cinfo.output_height;
    const unsigned comps = static_cast<unsigned>(cinfo.output_components);
    pixels->assign(static_cast<std::size_t>(w) * h * 3, 0);
    std::vector<unsigned char>& out = *pixels;
    unsigned char* line = static_cast<unsigned char*>((*cinfo.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, static_cast<std::size_t>(w) * comps));
    while (cinfo.output_scanline < h) {
        unsigned y = cinfo.output_scanline;
        JSAMPROW row = line;
        jpeg_read_scanlines(&cinfo, &row, 1);
        unsigned char* dst = out.data() + static_cast<std::size_t>(y) * w * 3;
        for (unsigned x = 0; x < w; ++x) {
            const unsigned char* s = line + static_cast<std::size_t>(x) * comps;
            if (comps == 3) {
                dst[3 * x] = s[0];
                dst[3 * x + 1] = s[1];
                dst[3 * x + 2] = s[2];
            } else if (comps == 4) {
                unsigned c = s[0], m = s[1], yy = s[2], k = s[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                dst[3 * x] = static_cast<unsigned char>(c * k / 255);
                dst[3 * x + 1] = static_cast<unsigned char>(m * k / 255);
                dst[3 * x + 2] = static_cast<unsigned char>(yy * k / 255);
            } else {
                dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = s[0];
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    bool truncated = err.truncated;
    jpeg_destroy_decompress(&cinfo);
    if (truncated) {
        std::snprintf(message, JMSG_LENGTH_MAX, "データが画像の途中で終わっています");
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool encode(const unsigned char* rgb, unsigned w, unsigned h, int quality, bool progressive, unsigned char** outbuf,
            unsigned long* outsize, char* message) {
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = initerrors(err);
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, outbuf, outsize);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < h) {
        JSAMPROW row = const_cast<unsigned char*>(rgb + static_cast<std::size_t>(cinfo.next_scanline) * w * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

Bitmap DecodeJpeg(std::string_view data) {
    if (data.size() < 4 || static_cast<unsigned char>(data[0]) != 0xFF || static_cast<unsigned char>(data[1]) != 0xD8)
        throw EGameError("JPEG画像ではありません（先頭に JPEG の印がありません）");
    std::vector<unsigned char> pixels;
    unsigned w = 0, h = 0;
    char message[JMSG_LENGTH_MAX] = "";
    if (!decode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()), &pixels,
                &w, &h, message))
        throw EGameError(std::string("JPEG画像が正しくありません（") + message + "）");
    Bitmap bmp(static_cast<int>(w), static_cast<int>(h));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const unsigned char* p = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            bmp.SetPixel(static_cast<int>(x), static_cast<int>(y), RGBColor(p[0], p[1], p[2]));
        }
    return bmp;
}

namespace {
std::string encodeBitmap(const Bitmap& bmp, int quality, bool progressive) {
    if (bmp.Width() <= 0 || bmp.Height() <= 0) throw EProgramError("cannot encode an empty picture");
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(bmp.Width()) * static_cast<std::size_t>(bmp.Height()) * 3);
    for (TColor c : bmp.Pixels()) {
        rgb.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
        rgb.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
        rgb.push_back(static_cast<unsigned char>(c & 0xFF));
    }
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = "";
    bool ok = encode(rgb.data(), static_cast<unsigned>(bmp.Width()), static_cast<unsigned>(bmp.Height()),
                     quality < 1 ? 1 : (quality > 100 ? 100 : quality), progressive, &buf, &size, message);
    std::string out;
    if (ok) out.assign(reinterpret_cast<const char*>(buf), size);
    std::free(buf);
    if (!ok) throw EGameError(std::string("cannot encode JPEG: ") + message);
    return out;
}
}  // namespace

std::string EncodeJpeg(const Bitmap& bmp, int quality) { return encodeBitmap(bmp, quality, false); }
std::string EncodeJpegProgressive(const Bitmap& bmp, int quality) { return encodeBitmap(bmp, quality, true); }

Bitmap LoadPicture(const std::string& path, bool* jpeg) {
    const std::string data = ReadWholeFile(path);
    const bool bmp = data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
    try {
        Bitmap picture = bmp ? ReadBmp(data) : DecodeJpeg(data);
        if (jpeg) *jpeg = !bmp;
        return picture;
    } catch (const EGameError& e) {
        throw EGameError(path + " を画像として読めません：" + e.what());
    }
}
