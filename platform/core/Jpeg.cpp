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
#include "platform/core/PictureFit.h"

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
constexpr const char* kDamaged = "JPEG 画像のデータが壊れているため読めません";
constexpr const char* kCut = "データが画像の途中で終わっているため読めません";
void damaged(char* message) { std::snprintf(message, JMSG_LENGTH_MAX, "%s", kDamaged); }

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

// Reads the header. Returns false with `message` set when the picture cannot be read.
bool readheader(Decoder& d, const unsigned char* data, unsigned long size, char* message) {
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
    return true;
}

// Sets the decoder to give the picture at the smallest eighth of its size that still holds
// every pixel a kept one stands for (`needw` x `needh` of them): the library scales within
// its inverse transform, at little more than the cost of reading the data. Returns false
// with `message` set on failure.
bool scaleto(Decoder& d, unsigned needw, unsigned needh, char* message) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (setjmp(d.err.jump)) {
        damaged(message);
        return false;
    }
    const unsigned w = cinfo.image_width, h = cinfo.image_height;
    if (needw < w && needh < h) {
        cinfo.scale_denom = 8;
        for (cinfo.scale_num = 1; cinfo.scale_num < 8; ++cinfo.scale_num)
            if ((static_cast<unsigned long long>(w) * cinfo.scale_num + 7) / 8 >= needw &&
                (static_cast<unsigned long long>(h) * cinfo.scale_num + 7) / 8 >= needh)
                break;
        jpeg_calc_output_dimensions(&cinfo);
        if (cinfo.output_width < needw || cinfo.output_height < needh) cinfo.scale_num = 8;
    }
    jpeg_calc_output_dimensions(&cinfo);
    return true;
}

// Decodes the rows into `fit`, `line` holding one row of the decoder's output; a plain
// picture's columns beyond what is kept (`keepw`) are left out as the library allows, and
// its rows below what is kept are passed by without being drawn. Returns false with
// `message` set on failure.
bool readrows(Decoder& d, TPictureFit& fit, unsigned keepw, std::vector<TColor>& line, char* message) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (setjmp(d.err.jump)) {
        damaged(message);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    if (keepw < cinfo.output_width) {
        // One column more than is kept: the colour of the last kept one is drawn up from
        // its neighbours, so the cut must fall beyond it.
        JDIMENSION left = 0, width = keepw + 1;
        jpeg_crop_scanline(&cinfo, &left, &width);
    }
    const unsigned w = cinfo.output_width < keepw ? cinfo.output_width : keepw, h = cinfo.output_height;
    const unsigned comps = static_cast<unsigned>(cinfo.output_components);
    unsigned char* samples = static_cast<unsigned char*>((*cinfo.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, static_cast<std::size_t>(cinfo.output_width) * comps));
    while (cinfo.output_scanline < h) {
        const int y = static_cast<int>(cinfo.output_scanline);
        if (fit.Full()) {
            // The rest is decoded only as far as telling whether the data are whole.
            jpeg_skip_scanlines(&cinfo, h - cinfo.output_scanline);
            break;
        }
        JSAMPROW row = samples;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (!fit.Wants(y)) continue;
        TColor* out = line.data();
        const unsigned char* s = samples;
        if (comps == 3) {
            for (unsigned x = 0; x < w; ++x, s += 3) out[x] = RGBColor(s[0], s[1], s[2]);
        } else if (comps == 4) {
            for (unsigned x = 0; x < w; ++x, s += 4) {
                unsigned c = s[0], m = s[1], yy = s[2], k = s[3];
                if (!d.inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                out[x] = RGBColor(static_cast<int>(c * k / 255), static_cast<int>(m * k / 255),
                                  static_cast<int>(yy * k / 255));
            }
        } else {
            for (unsigned x = 0; x < w; ++x, ++s) out[x] = RGBColor(s[0], s[0], s[0]);
        }
        fit.Add(y, out);
    }
    jpeg_finish_decompress(&cinfo);
    if (d.err.truncated) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", kCut);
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

Bitmap DecodeJpeg(std::string_view data, const TPictureBound& bound, TPictureFacts* facts) {
    if (data.size() < 4 || static_cast<unsigned char>(data[0]) != 0xFF || static_cast<unsigned char>(data[1]) != 0xD8)
        throw EGameError("JPEG 画像ではないため読めません（先頭に JPEG の印がありません）");
    Decoder d;
    std::memset(&d, 0, sizeof d);
    struct Guard {
        Decoder& d;
        ~Guard() {
            if (d.created) jpeg_destroy_decompress(&d.cinfo);
        }
    } guard{d};
    char message[JMSG_LENGTH_MAX] = "";
    const auto refuse = [&] {
        // Data the library cannot follow that stop short of the end marker were cut short.
        if (!data.ends_with("\xFF\xD9") && std::strcmp(message, kDamaged) == 0) throw EGameError(kCut);
        throw EGameError(message);
    };
    if (!readheader(d, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()),
                    message))
        refuse();
    const unsigned w = d.cinfo.image_width, h = d.cinfo.image_height;
    if (w == 0 || h == 0) {
        damaged(message);
        refuse();
    }
    CheckPictureSize(w, h);
    if (facts) *facts = TPictureFacts{true, static_cast<int>(w), static_cast<int>(h), 0};
    if (jpeg_has_multiple_scans(&d.cinfo) && heldbytes(d.cinfo) > kMaxHeldBytes)
        throw EGameError("プログレッシブ JPEG で大きすぎる画像のため読めません（" + std::to_string(w) + " × " +
                         std::to_string(h) + "。この形式は読む間まるごとメモリに置くため、" +
                         std::to_string(kMaxHeldBytes >> 20) + " MB に収まるものまで）");
    // Only a picture brought down is decoded at a fraction of its size, and only as far as
    // every kept pixel still stands for at least one pixel of the decoded picture.
    const auto need = [](unsigned size, int limit, bool down) {
        return down && limit > 0 && static_cast<unsigned>(limit) < size ? static_cast<unsigned>(limit) : size;
    };
    const bool plain = bound.draw == TPictureDraw::plain;
    if (!scaleto(d, need(w, bound.width, !plain), need(h, bound.height, !plain), message)) refuse();
    const unsigned ow = d.cinfo.output_width, oh = d.cinfo.output_height;
    // The decoded picture covers every kept pixel, so the bound still holds of it. A JPEG
    // is drawn opaque, with no colour key to keep: it is always averaged.
    TPictureBound kept = bound;
    kept.sample = false;
    TPictureFit fit(static_cast<int>(ow), static_cast<int>(oh), kept);
    std::vector<TColor> line(ow);
    if (!readrows(d, fit, plain ? static_cast<unsigned>(fit.Width()) : ow, line, message)) refuse();
    return fit.Take();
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

Bitmap LoadPicture(const std::string& path, const TPictureBound& bound, TPictureFacts* facts) {
    const std::string data = ReadWholeFile(path);
    const std::string_view d(data);
    try {
        if (d.starts_with("BM")) return ReadBmp(d, bound, facts);
        if (d.starts_with("\xFF\xD8")) return DecodeJpeg(d, bound, facts);
        if (d.starts_with("\x89PNG")) throw EGameError("PNG 画像のため読めません（読めるのは JPEG と BMP の画像です）");
        if (d.starts_with("GIF8")) throw EGameError("GIF 画像のため読めません（読めるのは JPEG と BMP の画像です）");
        throw EGameError("JPEG 画像でも BMP 画像でもないため読めません");
    } catch (const EGameError& e) {
        throw EGameError(PictureFileRefusal(path, e.what()));
    }
}
