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
#include "platform/core/PictureShrink.h"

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

// A picture in several scans (progressive) is held whole while it is read, as 128 bytes of
// coefficients a block of 8 x 8 for each colour: 36 MB for a 12-megapixel photo with halved
// colour, 72 MB with full colour. Up to 80 MB takes either; beyond that what a file may
// claim would be held in memory at once, so the picture is refused.
constexpr unsigned long long kMaxHeldBytes = 80ull << 20;

// One decompression; the caller's guard destroys it, whatever happened.
struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    bool created;
    bool inverted;  // Adobe CMYK, stored inverted
};

// The library's own text is English; the player is told what it means.
void damaged(char* message) { std::snprintf(message, JMSG_LENGTH_MAX, "%s", "データが壊れています"); }

unsigned long long heldbytes(const jpeg_decompress_struct& cinfo) {
    unsigned long long bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const auto up = [](unsigned long long n, unsigned long long m) { return (n + m - 1) / m * m; };
        bytes += up(comp.width_in_blocks, static_cast<unsigned>(comp.h_samp_factor)) *
                 up(comp.height_in_blocks, static_cast<unsigned>(comp.v_samp_factor)) * sizeof(JBLOCK);
    }
    return bytes;
}

// Reads the header and sets the decoder to give the picture at the smallest eighth of its
// size that still covers what is kept of it (`keptw` x `kepth`). Returns false with
// `message` set when the picture cannot be read.
bool readheader(Decoder& d, const unsigned char* data, unsigned long size, const TPictureBound& bound, unsigned* keptw,
                unsigned* kepth, char* message) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    cinfo.err = initerrors(d.err);
    if (setjmp(d.err.jump)) {
        damaged(message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    d.created = true;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    d.inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const unsigned w = cinfo.image_width, h = cinfo.image_height;
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        static_cast<long long>(w) * h > kMaxPicturePixels) {
        std::snprintf(message, JMSG_LENGTH_MAX, "大きさ %u × %u は扱えません", w, h);
        return false;
    }
    if (jpeg_has_multiple_scans(&cinfo) && heldbytes(cinfo) > kMaxHeldBytes) {
        std::snprintf(message, JMSG_LENGTH_MAX, "大きさ %u × %u のプログレッシブ JPEG は扱えません", w, h);
        return false;
    }
    *keptw = bound.width > 0 && static_cast<unsigned>(bound.width) < w ? static_cast<unsigned>(bound.width) : w;
    *kepth = bound.height > 0 && static_cast<unsigned>(bound.height) < h ? static_cast<unsigned>(bound.height) : h;
    if (*keptw < w || *kepth < h) {
        // The library scales within its inverse transform, at little more than the cost of
        // reading the data; what is left is averaged as the rows come.
        cinfo.scale_denom = 8;
        for (cinfo.scale_num = 1; cinfo.scale_num < 8; ++cinfo.scale_num)
            if ((static_cast<unsigned long long>(w) * cinfo.scale_num + 7) / 8 >= *keptw &&
                (static_cast<unsigned long long>(h) * cinfo.scale_num + 7) / 8 >= *kepth)
                break;
        jpeg_calc_output_dimensions(&cinfo);
        if (cinfo.output_width < *keptw || cinfo.output_height < *kepth) cinfo.scale_num = 8;
    }
    jpeg_calc_output_dimensions(&cinfo);
    return true;
}

// Decodes the rows into `shrink`, `line` holding one row of the decoder's output. Returns
// false with `message` set on failure.
bool readrows(Decoder& d, TPictureShrink& shrink, std::vector<TColor>& line, char* message) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (setjmp(d.err.jump)) {
        damaged(message);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const unsigned w = cinfo.output_width, h = cinfo.output_height;
    const unsigned comps = static_cast<unsigned>(cinfo.output_components);
    unsigned char* samples = static_cast<unsigned char*>((*cinfo.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, static_cast<std::size_t>(w) * comps));
    while (cinfo.output_scanline < h) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = samples;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (!shrink.Wants(y)) continue;
        for (unsigned x = 0; x < w; ++x) {
            const unsigned char* s = samples + static_cast<std::size_t>(x) * comps;
            TColor& out = line[x];
            if (comps == 3) {
                out = RGBColor(s[0], s[1], s[2]);
            } else if (comps == 4) {
                unsigned c = s[0], m = s[1], yy = s[2], k = s[3];
                if (!d.inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                out = RGBColor(static_cast<int>(c * k / 255), static_cast<int>(m * k / 255),
                               static_cast<int>(yy * k / 255));
            } else {
                out = RGBColor(s[0], s[0], s[0]);
            }
        }
        shrink.Add(y, line.data());
    }
    jpeg_finish_decompress(&cinfo);
    if (d.err.truncated) {
        std::snprintf(message, JMSG_LENGTH_MAX, "データが画像の途中で終わっています");
        return false;
    }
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

Bitmap DecodeJpeg(std::string_view data, const TPictureBound& bound) {
    if (data.size() < 4 || static_cast<unsigned char>(data[0]) != 0xFF || static_cast<unsigned char>(data[1]) != 0xD8)
        throw EGameError("JPEG画像ではありません（先頭に JPEG の印がありません）");
    Decoder d;
    std::memset(&d, 0, sizeof d);
    struct Guard {
        Decoder& d;
        ~Guard() {
            if (d.created) jpeg_destroy_decompress(&d.cinfo);
        }
    } guard{d};
    char message[JMSG_LENGTH_MAX] = "";
    const auto refuse = [&] { throw EGameError(std::string("JPEG画像が正しくありません（") + message + "）"); };
    unsigned keptw = 0, kepth = 0;
    if (!readheader(d, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()),
                    bound, &keptw, &kepth, message))
        refuse();
    const unsigned w = d.cinfo.output_width, h = d.cinfo.output_height;
    // A JPEG is drawn opaque, with no colour key to keep: it is always averaged.
    TPictureShrink shrink(static_cast<int>(w), static_cast<int>(h),
                          TPictureBound{static_cast<int>(keptw), static_cast<int>(kepth)});
    std::vector<TColor> line(w);
    if (!readrows(d, shrink, line, message)) refuse();
    return shrink.Take();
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

Bitmap LoadPicture(const std::string& path, bool* jpeg, const TPictureBound& bound) {
    const std::string data = ReadWholeFile(path);
    const bool bmp = data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
    try {
        Bitmap picture = bmp ? ReadBmp(data, bound) : DecodeJpeg(data, bound);
        if (jpeg) *jpeg = !bmp;
        return picture;
    } catch (const EGameError& e) {
        throw EGameError(path + " を画像として読めません：" + e.what());
    }
}
