/*
 * Converts between the program's Bitmap rows of TColor and QImage, and draws onto windows and
 * pictures through TCanvas. A canvas draws either through a QPainter it was given or into a QImage
 * it points at; a default canvas has neither, so its drawing goes nowhere. A painter canvas can
 * also record: between StartRecording and StopRecording each drawing call first offers its
 * operation to Keep, and only drawing that cannot be kept goes direct, ending the recording.
 * TBitmap owns a QImage with its own canvas and an optional colour key, and TImageList stores
 * pictures fitted to one size, each with a drawn copy that may be colour-keyed.
 */
#include "platform/ui/Graphics.h"

#include <QPainter>

#include "platform/core/Error.h"

// The high byte is set to 0xFF so every pixel is opaque; the low 24 bits of each TColor are copied
// unchanged.
QImage ToQImage(const Bitmap& bmp) {
    QImage img(bmp.Width(), bmp.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bmp.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const TColor* from = bmp.Row(y);
        for (int x = 0; x < bmp.Width(); ++x) line[x] = 0xFF000000u | from[x];
    }
    return img;
}

Bitmap FromQImage(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    Bitmap bmp(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        TColor* to = bmp.Row(y);
        for (int x = 0; x < img.width(); ++x) to[x] = line[x] & 0xFFFFFFu;
    }
    return bmp;
}

// Pixels whose colour bits equal the key become fully transparent (0); all others keep the opaque
// alpha from the conversion. With key 0x00FF00, a pixel 0xFF00FF00 becomes 0.
QImage WithColorKey(const QImage& src, TColor key) {
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == key) line[x] = 0;
    }
    return img;
}

// ---------------------------------------------------------------------------- TCanvasRecord

bool TCanvasRecord::Op::operator==(const Op& o) const {
    // Images are compared by cacheKey, not by pixels, so two separately built images with the same
    // pixels compare unequal.
    return kind == o.kind && r == o.r && x == o.x && y == o.y && format == o.format && brush.Color == o.brush.Color &&
           brush.Style == o.brush.Style && pen.Color == o.pen.Color && pen.Width == o.pen.Width && text == o.text &&
           font == o.font && source == o.source && image.cacheKey() == o.image.cacheKey();
}

bool TCanvasRecord::operator==(const TCanvasRecord& other) const { return ops_ == other.ops_; }

// Brush and pen are restored for every operation, but the font only for operations that kept one,
// so a replayed text leaves its font on the canvas for what follows.
void TCanvasRecord::Replay(TCanvas& c) const {
    for (const Op& op : ops_) {
        c.Brush = op.brush;
        c.Pen = op.pen;
        if (op.font) c.Font = *op.font;
        switch (op.kind) {
            case Op::Fill: c.FillRect(op.r); break;
            case Op::Box: c.Rectangle(op.r); break;
            case Op::Oval: c.Ellipse(op.r); break;
            case Op::Line:
                c.MoveTo(op.r.Left, op.r.Top);
                c.LineTo(op.r.Right, op.r.Bottom);
                break;
            case Op::Text: c.TextOut(op.x, op.y, op.text); break;
            case Op::ClippedText: c.TextRect(op.r, op.x, op.y, op.text); break;
            case Op::PlacedText: c.DrawText(op.text, op.r, op.format); break;
            case Op::Image: c.DrawImage(op.x, op.y, op.image); break;
            case Op::Stretched: c.StretchImage(op.r, op.image); break;
            case Op::Copied: c.CopyImage(op.r, op.image, op.source); break;
        }
    }
}

// ---------------------------------------------------------------------------- TCanvas

TCanvas::TCanvas(QImage* image, std::function<void()> changed) : image_(image), changed_(std::move(changed)) {}

// Draws through a painter owned by the caller, for example during a window's paint.
TCanvas::TCanvas(QPainter* painter) : painter_(painter) {}

// Has neither painter nor image: drawing does nothing and Pixel reads clBlack.
TCanvas::TCanvas() = default;

// Only a painter canvas records; on an image canvas record_ stays null, so every operation draws
// at once. The area is the cell that a full fill erases in Keep.
void TCanvas::StartRecording(TCanvasRecord* record, std::function<void()> goDirect, const TRect& area) {
    record_ = painter_ ? record : nullptr;
    area_ = area;
    goDirect_ = std::move(goDirect);
    wentDirect_ = false;
}

// The result tells whether drawing went direct, that is, whether the record holds only the start
// of the drawing.
bool TCanvas::StopRecording() {
    record_ = nullptr;
    goDirect_ = nullptr;
    return wentDirect_;
}

// True when the operation was stored; the caller then draws nothing itself.
bool TCanvas::Keep(TCanvasRecord::Op::Kind kind, const TRect& r, int x, int y, const std::string* text, unsigned format,
                   const QImage* image, const TRect& source) {
    if (!record_) return false;
    using Op = TCanvasRecord::Op;
    Op op;
    op.kind = kind;
    op.r = r;
    op.x = x;
    op.y = y;
    op.format = format;
    // Only what the operation draws with is kept, so that equal drawings compare equal.
    const bool isText = kind == Op::Text || kind == Op::ClippedText || kind == Op::PlacedText;
    if (kind == Op::Fill || kind == Op::Box || kind == Op::Oval || isText) op.brush = Brush;
    if (kind == Op::Box || kind == Op::Oval || kind == Op::Line) op.pen = Pen;
    if (isText) op.font = Font;
    if (text) op.text = *text;
    if (image) op.image = *image;
    op.source = source;
    // An owner-drawn cell starts by erasing what the grid drew in it.
    if (kind == Op::Fill && r.Left <= area_.Left && r.Top <= area_.Top && r.Right >= area_.Right &&
        r.Bottom >= area_.Bottom)
        record_->ops_.clear();
    record_->ops_.push_back(std::move(op));
    return true;
}

void TCanvas::Paint(const std::function<void(QPainter&)>& fn) {
    if (record_) {
        // Drawing that cannot be kept: what was kept is drawn, then this and the rest.
        record_ = nullptr;
        wentDirect_ = true;
        if (goDirect_) goDirect_();
    }
    if (painter_) {
        // Saving and restoring keeps the pen, clip and render hints set by one operation from
        // reaching the next.
        painter_->save();
        fn(*painter_);
        painter_->restore();
    } else if (image_ && !image_->isNull()) {
        QPainter p(image_);
        fn(p);
        p.end();
        if (changed_) changed_();
    }
}

namespace {
// Widths of zero or less draw one pixel wide.
QPen QtPen(const TPen& pen) {
    QPen p(ToQColor(pen.Color));
    p.setWidth(std::max(1, pen.Width));
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}
}  // namespace

void TCanvas::FillRect(const TRect& r) {
    // A clear brush fills nothing, and is checked before Keep, so nothing is recorded either.
    if (Brush.Style == bsClear) return;
    if (Keep(TCanvasRecord::Op::Fill, r)) return;
    Paint([&](QPainter& p) { p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color)); });
}

// Right and bottom are exclusive: for (0,0,10,5) the fill is 10 by 5 and the outline is
// QRect(0,0,9,4), covering pixels 0..9 by 0..4.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (Keep(TCanvasRecord::Op::Box, TRect{left, top, right, bottom})) return;
    Paint([&](QPainter& p) {
        if (Brush.Style == bsSolid) p.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(Brush.Color));
        p.setPen(QtPen(Pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    });
}

// Same exclusive bounds as Rectangle, drawn without antialiasing.
void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    if (Keep(TCanvasRecord::Op::Oval, TRect{left, top, right, bottom})) return;
    Paint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QtPen(Pen));
        p.setBrush(Brush.Style == bsSolid ? QBrush(ToQColor(Brush.Color)) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    });
}

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

// The pen position moves even when the line is recorded. From (0,0) to (10,4): steps is 10, f is
// 0.9, and the line ends at (9,3.6); a line of zero length draws nothing.
void TCanvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = TPoint{x, y};
    if (Keep(TCanvasRecord::Op::Line, TRect{from.X, from.Y, x, y})) return;
    Paint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QtPen(Pen));
        // The end point is left out: stop one step short along the major axis.
        const int dx = x - from.X, dy = y - from.Y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        if (steps == 0) return;
        const double f = (steps - 1.0) / steps;
        p.drawLine(QPointF(from.X, from.Y), QPointF(from.X + dx * f, from.Y + dy * f));
    });
}

int TCanvas::TextWidth(const std::string& text) const { return TextLineWidth(Font, text); }

// The height is the font's, whatever the text.
int TCanvas::TextHeight(const std::string&) const { return Font.Height; }

// The pen moves to the end of the text; a solid brush fills w by Font.Height behind it.
void TCanvas::TextOut(int x, int y, const std::string& text) {
    const int w = TextLineWidth(Font, text);
    penPos_ = TPoint{x + w, y};
    if (Keep(TCanvasRecord::Op::Text, TRect{}, x, y, &text)) return;
    Paint([&](QPainter& p) {
        if (Brush.Style == bsSolid) p.fillRect(QRect(x, y, w, Font.Height), ToQColor(Brush.Color));
        p.setPen(ToQColor(Font.Color));
        DrawTextLine(p, Font, x, y, text);
    });
}

// A solid brush fills the whole rectangle, and the text, placed at x and y, is clipped to it.
void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    if (Keep(TCanvasRecord::Op::ClippedText, r, x, y, &text)) return;
    Paint([&](QPainter& p) {
        const QRect clip(r.Left, r.Top, r.Width(), r.Height());
        if (Brush.Style == bsSolid) p.fillRect(clip, ToQColor(Brush.Color));
        p.setClipRect(clip, Qt::IntersectClip);
        p.setPen(ToQColor(Font.Color));
        DrawTextLine(p, Font, x, y, text);
    });
}

// With DT_WORDBREAK the toolkit wraps the text from the top, so DT_VCENTER and DT_BOTTOM have no
// effect and no background is filled. Otherwise a single line is placed: in a box 100 wide, text
// 40 wide with DT_CENTER starts at Left+30; DT_CENTER wins over DT_RIGHT.
void TCanvas::DrawText(const std::string& text, const TRect& r, unsigned format) {
    if (Keep(TCanvasRecord::Op::PlacedText, r, 0, 0, &text, format)) return;
    Paint([&](QPainter& p) {
        const QRect box(r.Left, r.Top, r.Width(), r.Height());
        if (!(format & DT_NOCLIP)) p.setClipRect(box, Qt::IntersectClip);
        p.setPen(ToQColor(Font.Color));
        if (format & DT_WORDBREAK) {
            int flags = Qt::TextWordWrap | Qt::AlignTop;
            flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
            p.setFont(CachedQFont(Font));
            p.drawText(box, flags, QString::fromStdString(text));
            return;
        }
        const int tw = TextLineWidth(Font, text), th = Font.Height;
        int x = r.Left, y = r.Top;
        if (format & DT_CENTER)
            x = r.Left + (r.Width() - tw) / 2;
        else if (format & DT_RIGHT)
            x = r.Right - tw;
        if (format & DT_VCENTER)
            y = r.Top + (r.Height() - th) / 2;
        else if (format & DT_BOTTOM)
            y = r.Bottom - th;
        // The background fill stays inside the box even with DT_NOCLIP.
        if (Brush.Style == bsSolid) p.fillRect(QRect(x, y, tw, th).intersected(box), ToQColor(Brush.Color));
        DrawTextLine(p, Font, x, y, text);
    });
}

void TCanvas::DrawImage(int x, int y, const QImage& img) {
    if (Keep(TCanvasRecord::Op::Image, TRect{}, x, y, nullptr, 0, &img)) return;
    Paint([&](QPainter& p) { p.drawImage(x, y, img); });
}

void TCanvas::StretchImage(const TRect& dest, const QImage& img) {
    if (Keep(TCanvasRecord::Op::Stretched, dest, 0, 0, nullptr, 0, &img)) return;
    Paint([&](QPainter& p) { p.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), img); });
}

void TCanvas::CopyImage(const TRect& dest, const QImage& img, const TRect& source) {
    if (Keep(TCanvasRecord::Op::Copied, dest, 0, 0, nullptr, 0, &img, source)) return;
    Paint([&](QPainter& p) {
        p.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), img,
                    QRect(source.Left, source.Top, source.Width(), source.Height()));
    });
}

// DrawnImage applies the colour key when the bitmap is transparent; an empty bitmap draws and
// records nothing.
void TCanvas::Draw(int x, int y, const TBitmap& bmp) {
    if (!bmp.Empty()) DrawImage(x, y, bmp.DrawnImage());
}

void TCanvas::Draw(int x, int y, const Bitmap& bmp) {
    if (bmp.Width() > 0 && bmp.Height() > 0) DrawImage(x, y, ToQImage(bmp));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
    if (!bmp.Empty()) StretchImage(dest, bmp.DrawnImage());
}

// Uses the plain image, so the colour key does not apply to copied parts.
void TCanvas::CopyRect(const TRect& dest, const TBitmap& src, const TRect& source) {
    if (!src.Empty()) CopyImage(dest, src.Image(), source);
}

// Only an image canvas has pixels to read; a painter canvas or a point outside the image reads
// clBlack.
TColor TCanvas::Pixel(int x, int y) const {
    if (!image_ || !image_->valid(x, y)) return clBlack;
    return image_->pixel(x, y) & 0xFFFFFFu;
}

// Writes an opaque pixel and notifies the owner; outside the image nothing happens.
void TCanvas::SetPixel(int x, int y, TColor c) {
    if (!image_ || !image_->valid(x, y)) return;
    image_->setPixel(x, y, 0xFF000000u | c);
    if (changed_) changed_();
}

// ---------------------------------------------------------------------------- TBitmap

TBitmap::TBitmap() { MakeCanvas(); }

// Negative sizes become 0; a new picture starts white.
TBitmap::TBitmap(int width, int height) {
    image_ = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    image_.fill(Qt::white);
    MakeCanvas();
}

TBitmap::TBitmap(const Bitmap& bmp) : image_(ToQImage(bmp)) { MakeCanvas(); }

// The copy gets its own canvas on its own image; OnChange is not copied.
TBitmap::TBitmap(const TBitmap& other)
    : TObject(), Transparent(other.Transparent), image_(other.image_), jpeg_(other.jpeg_), key_(other.key_) {
    MakeCanvas();
}

// Assigning runs Changed; assigning a bitmap to itself does nothing.
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) Assign(other);
    return *this;
}

TBitmap::~TBitmap() = default;

// The canvas holds a pointer to this bitmap's image and calls Changed on this bitmap, so it is
// rebuilt for every object and never shared by copies.
void TBitmap::MakeCanvas() {
    canvas_ = std::make_unique<TCanvas>(&image_, [this] { Changed(); });
}

void TBitmap::Changed() {
    if (OnChange) OnChange();
}

// The old picture keeps its place at the top left, new area is white and anything beyond the new
// size is cut off. An unchanged size returns early unless the image is null; the colour key is
// dropped.
void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height() && !image_.isNull()) return;
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!image_.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, image_);
    }
    image_ = img;
    key_.reset();
    Changed();
}

// When a 200-row picture is kept as 150 rows, key_ is set from facts.bottomleft; otherwise it is
// empty and TransparentColor reads the kept image's bottom-left pixel.
void TBitmap::LoadFromFile(const std::string& path, const TPictureBound& bound) {
    TPictureFacts facts;
    Bitmap bmp = LoadPicture(path, bound, &facts);
    image_ = ToQImage(bmp);
    jpeg_ = facts.jpeg;
    // A picture kept without its bottom rows keeps the colour key of the whole picture.
    key_ = bmp.Height() < facts.height ? std::optional<TColor>(facts.bottomleft) : std::nullopt;
    Changed();
}

void TBitmap::Assign(const TBitmap& other) {
    image_ = other.image_;
    jpeg_ = other.jpeg_;
    key_ = other.key_;
    Transparent = other.Transparent;
    Changed();
}

// A picture assigned this way is never marked JPEG and has no stored key.
void TBitmap::Assign(const Bitmap& bmp) {
    image_ = ToQImage(bmp);
    jpeg_ = false;
    key_.reset();
    Changed();
}

void TBitmap::AssignImage(const QImage& img) {
    image_ = img.convertToFormat(QImage::Format_RGB32);
    jpeg_ = false;
    key_.reset();
    Changed();
}

Bitmap TBitmap::ToBitmap() const { return FromQImage(image_); }

// The stored key wins; otherwise the bottom-left pixel is the key; an empty bitmap gives clBlack.
TColor TBitmap::TransparentColor() const {
    if (Empty()) return clBlack;
    if (key_) return *key_;
    return image_.pixel(0, image_.height() - 1) & 0xFFFFFFu;
}

// The keyed image is built anew on each call.
QImage TBitmap::DrawnImage() const {
    if (!Transparent || !HasTransparentColor()) return image_;
    return WithColorKey(image_, TransparentColor());
}

// ---------------------------------------------------------------------------- TImageList

TImageList::TImageList(QObject* owner, int width, int height)
    : QObject(owner), TComponent(this), width_(width), height_(height) {}

// Stored images were fitted to the old size, so they are all dropped.
void TImageList::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    images_.clear();
}

// The bitmap is drawn at the top left of a white picture of the list's size: a larger one is cut
// off, a smaller one padded with white.
QImage TImageList::Fit(const TBitmap& bmp) const {
    QImage img(width_, height_, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawImage(0, 0, bmp.Image());
    return img;
}

// Returns the new index; the drawn copy is the image itself.
int TImageList::Add(const TBitmap& bmp) {
    QImage img = Fit(bmp);
    images_.push_back(Entry{img, img});
    return Count() - 1;
}

// The mask colour is stored so that Replace can key the new picture the same way.
int TImageList::AddMasked(const TBitmap& bmp, TColor maskColor) {
    QImage img = Fit(bmp);
    images_.push_back(Entry{img, WithColorKey(img, maskColor), true, maskColor});
    return Count() - 1;
}

// Every index goes through here, so a bad index throws EProgramError naming it instead of reading
// outside the vector.
const TImageList::Entry& TImageList::at(int index) const {
    if (index < 0 || index >= Count())
        throw EProgramError("image list index out of bounds (" + std::to_string(index) + ")");
    return images_[static_cast<size_t>(index)];
}

void TImageList::Replace(int index, const TBitmap& bmp) {
    // at checks the index; its position is recovered from the pointer difference.
    Entry& e = images_[static_cast<size_t>(&at(index) - images_.data())];
    e.image = Fit(bmp);
    e.drawn = e.masked ? WithColorKey(e.image, e.mask) : e.image;
}

void TImageList::Delete(int index) {
    // The call only checks the index before erasing.
    at(index);
    images_.erase(images_.begin() + index);
}

void TImageList::Clear() { images_.clear(); }

// Gives the unmasked picture, not the keyed drawn copy.
void TImageList::GetBitmap(int index, TBitmap& dest) const { dest.AssignImage(at(index).image); }

// Draws the drawn copy, so masked entries are transparent where the mask colour was.
void TImageList::Draw(TCanvas* canvas, int x, int y, int index) const { canvas->DrawImage(x, y, at(index).drawn); }
