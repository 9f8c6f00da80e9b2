#pragma once
// Bitmaps with a canvas (fill, rectangle, ellipse, line, text, drawing other bitmaps) and
// image lists. A canvas draws into a bitmap, or into a window while it is being painted.
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/TObject.h"
#include "platform/ui/Controls.h"

class QPainter;
class TBitmap;

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

// DrawText formats.
constexpr unsigned DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8, DT_WORDBREAK = 16,
                   DT_SINGLELINE = 32, DT_NOCLIP = 256;

class TCanvas;

// Drawing kept instead of done: a grid keeps each cell's drawing and draws again only the
// cells whose drawing changed since the last paint.
class TCanvasRecord {
public:
    void Clear() { ops_.clear(); }
    bool Empty() const { return ops_.empty(); }
    bool operator==(const TCanvasRecord& other) const;
    // Does the kept drawing on a canvas, as it would have been done.
    void Replay(TCanvas& canvas) const;

private:
    friend class TCanvas;
    struct Op {
        enum Kind : unsigned char { Fill, Box, Oval, Line, Text, ClippedText, PlacedText, Image, Stretched, Copied };
        Kind kind = Fill;
        TRect r;  // the rectangle, or the line's ends
        int x = 0, y = 0;
        unsigned format = 0;
        TBrush brush;
        TPen pen;
        std::optional<TFont> font;  // text only
        std::string text;
        QImage image;  // shared with its source, compared by its contents' key
        TRect source;
        bool operator==(const Op& o) const;
    };
    std::vector<Op> ops_;
};

class TCanvas {
public:
    // A canvas over a bitmap's image; `changed` runs after every drawing operation.
    TCanvas(QImage* image, std::function<void()> changed);
    // A canvas over a window being painted.
    explicit TCanvas(QPainter* painter);
    // A canvas that draws nowhere (a window's canvas outside its painting).
    TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush Brush;
    TPen Pen;
    TFont Font;

    void FillRect(const TRect& r);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), the end point itself not drawn.
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    // Text with its top-left at (x, y), on the brush colour unless the brush is clear.
    void TextOut(int x, int y, const std::string& text);
    // As TextOut, clipped to the rectangle, whose inside is filled with the brush first.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    // Text placed in the rectangle by the DT_ format, clipped to it unless DT_NOCLIP.
    void DrawText(const std::string& text, const TRect& r, unsigned format);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    // Draws a bitmap at (x, y); a transparent bitmap leaves its transparent colour out.
    void Draw(int x, int y, const TBitmap& bmp);
    void Draw(int x, int y, const Bitmap& bmp);
    void StretchDraw(const TRect& dest, const TBitmap& bmp);
    // Copies the source rectangle of a bitmap onto the destination rectangle (scaled).
    void CopyRect(const TRect& dest, const TBitmap& src, const TRect& source);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    // Drawing through a Qt painter, for the window classes of this layer.
    void Paint(const std::function<void(QPainter&)>& fn);
    bool CanDraw() const { return image_ || painter_; }

    // For the window classes of this layer, on a canvas over a painter: the drawing is kept
    // in `record` instead of done. At the first operation that cannot be kept (Paint),
    // `goDirect` runs (it draws what was kept so far) and the canvas draws from then on.
    // `area` is what the drawing is clipped to: a fill over all of it hides, and drops,
    // what was kept before.
    void StartRecording(TCanvasRecord* record, std::function<void()> goDirect, const TRect& area);
    // Ends the recording; true when the canvas went on to draw directly.
    bool StopRecording();

private:
    friend class TCanvasRecord;
    friend class TImageList;
    void DrawImage(int x, int y, const QImage& img);
    void StretchImage(const TRect& dest, const QImage& img);
    void CopyImage(const TRect& dest, const QImage& img, const TRect& source);
    // True when the operation was kept in the record instead of done.
    bool Keep(TCanvasRecord::Op::Kind kind, const TRect& r, int x = 0, int y = 0, const std::string* text = nullptr,
              unsigned format = 0, const QImage* image = nullptr, const TRect& source = TRect{});

    QImage* image_ = nullptr;
    QPainter* painter_ = nullptr;
    std::function<void()> changed_;
    TPoint penPos_;
    TCanvasRecord* record_ = nullptr;
    std::function<void()> goDirect_;
    TRect area_;
    bool wentDirect_ = false;
};

// A picture in memory with a canvas. An empty bitmap has size 0 × 0.
class TBitmap : public TObject {
public:
    TBitmap();
    TBitmap(int width, int height);
    explicit TBitmap(const Bitmap& bmp);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap() override;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull() || image_.width() == 0; }
    // Keeps the top-left part that still fits; new pixels are white.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }

    TCanvas* Canvas() { return canvas_.get(); }

    // A picture file (JPEG or BMP by content), kept within `bound` (a picture is kept as it
    // is drawn); throws EGameError, naming the file, when it cannot be read.
    void LoadFromFile(const std::string& path, const TPictureBound& bound = {});
    void Assign(const TBitmap& other);
    void Assign(const Bitmap& bmp);
    Bitmap ToBitmap() const;

    // Transparent bitmaps leave out the colour of their bottom-left pixel when drawn (of the
    // whole picture in the file, when only its top is kept). A picture loaded from a JPEG
    // file has no such colour: it is always drawn as it is.
    bool Transparent = false;
    TColor TransparentColor() const;
    bool HasTransparentColor() const { return !jpeg_ && !Empty(); }

    const QImage& Image() const { return image_; }
    void AssignImage(const QImage& img);
    // The picture with its transparent colour cut out (or as it is when not transparent).
    QImage DrawnImage() const;

    // Runs after every change of the picture (an image showing it redraws).
    std::function<void()> OnChange;
    void Changed();

private:
    void MakeCanvas();

    QImage image_;
    bool jpeg_ = false;
    std::optional<TColor> key_;  // the file's colour key, when its bottom rows were not kept
    std::unique_ptr<TCanvas> canvas_;
};

QImage ToQImage(const Bitmap& bmp);
Bitmap FromQImage(const QImage& img);
// A copy whose pixels of colour `key` are fully transparent.
QImage WithColorKey(const QImage& img, TColor key);

// Equal-sized pictures kept by index; a masked list draws them without their mask colour.
class TImageList : public QObject, public TObject, public TComponent {
public:
    explicit TImageList(QObject* owner, int width = 16, int height = 16);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height);
    bool Masked = false;
    int Count() const { return static_cast<int>(images_.size()); }

    // Adds a copy cut or padded to the list's size; returns its index.
    int Add(const TBitmap& bmp);
    // Adds a picture whose pixels of `maskColor` are left out when it is drawn.
    int AddMasked(const TBitmap& bmp, TColor maskColor);
    void Replace(int index, const TBitmap& bmp);
    void Delete(int index);
    void Clear();
    // Copies picture `index` into `dest` (which takes the list's size).
    void GetBitmap(int index, TBitmap& dest) const;
    void Draw(TCanvas* canvas, int x, int y, int index) const;

private:
    struct Entry {
        QImage image;  // as added
        QImage drawn;  // with the mask colour cut out when masked
        bool masked = false;
        TColor mask = 0;
    };
    const Entry& at(int index) const;
    QImage Fit(const TBitmap& bmp) const;

    int width_, height_;
    std::vector<Entry> images_;
};
