/*
 * Builds a form's controls from their layout rows, draws the windowless ones and turns the user's
 * choices in the widget ones into Click handlers. Positions are kept in twips and converted to
 * pixels on demand. A new place or visibility ends in changed(), which invalidates areas of the
 * form for a windowless control and moves, shows or hides the widget of the others. An image's
 * picture is decoded on another thread from construction on, and the first paint collects it. The
 * combo box keeps its own selected index apart from Qt's current index, because typing ends a
 * selection here but leaves Qt's index alone.
 */
#include "controls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "appearance.h"
#include "form.h"
#include "runtime_error.h"
#include "twips.h"

namespace frt {
namespace {

// The length goes along explicitly because a string_view need not end in a null character.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A click anywhere on the box's rectangle toggles it, not only on the tick square and the
// caption's text: where two boxes overlap, the strip belongs to the box on top.
class WholeAreaCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// In the dropped-down list Qt's arrow keys only move the highlight; here each move is a
// choice, as it is with the list closed. The mouse over the list still only highlights.
class ListArrowKeys : public QObject {
  public:
    // The view becomes the parent and deletes this filter, so view_ stays valid for as long as the
    // filter can be called.
    ListArrowKeys(QAbstractItemView& view, std::function<void(int row)> chosen)
        : QObject(&view), view_(view), chosen_(std::move(chosen)) {
        view.installEventFilter(this);
    }

  protected:
    // Lets the view handle the key first, then compares its current row before and after. From row
    // 3, Down ends on row 4 and calls chosen_(4); on the last row nothing moves and nothing is
    // called.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &view_ || event->type() != QEvent::KeyPress || delivering_) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Up and Alt+Down close the list; they move nothing.
        if (!movesSelection(key->key()) || (key->modifiers() & Qt::AltModifier)) return false;
        const int before = view_.currentIndex().row();
        // sendEvent() runs the view's event filters again, this one included. The flag lets the
        // nested pass through to the view instead of recursing without end.
        delivering_ = true;
        QCoreApplication::sendEvent(&view_, event);
        delivering_ = false;
        event->accept();  // delivered once, to the view and wherever it passed the key on
        const int after = view_.currentIndex().row();
        // A view without a current entry reports row -1, which is no choice.
        if (after != before && after >= 0) chosen_(after);
        // Stops Qt from delivering the same key to the view a second time.
        return true;
    }

  private:
    // Keys not listed here take their normal way through the view and choose nothing by
    // themselves.
    static bool movesSelection(int key) {
        switch (key) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                return true;
            default:
                return false;
        }
    }

    QAbstractItemView& view_;
    std::function<void(int row)> chosen_;
    bool delivering_ = false;
};

}  // namespace

// --- Control -------------------------------------------------------------------------

Control::Control(Form& form, const ControlLayout& row)
    : form_(form),
      name_(fromUtf8(row.name)),
      kind_(row.kind),
      tabIndex_(row.tabIndex),
      left_(row.left),
      top_(row.top),
      width_(row.width),
      height_(row.height) {}

QRect Control::pixelRect() const {
    return toPixelRect(left_, top_, width_, height_);
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    // Taken before the state changes, so that changed() can also repaint the area the control
    // occupied until now.
    const QRect before = pixelRect();
    visible_ = visible;
    changed(before);
}

void Control::setGeometry(Twips left, Twips top, Twips width, Twips height) {
    if (width < 0 || height < 0) raise(kInvalidPropertyValue, name_);
    // Setting the same geometry again costs no repaint.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const QRect before = pixelRect();
    setGeometryQuietly(left, top, width, height);
    changed(before);
}

// Neither checks nor repaints. It serves constructors, which have nothing on screen yet, and
// fitToText(), whose caller setCaption() does the repainting itself.
void Control::setGeometryQuietly(Twips left, Twips top, Twips width, Twips height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// With a margin of 2, a rectangle of 10 by 1 pixels becomes 14 by 5.
QRect WindowlessControl::paintBounds() const {
    const int margin = paintMargin();
    return pixelRect().adjusted(-margin, -margin, margin, margin);
}

// Invalidates the old area to erase the control there and the new one to draw it. Both need the
// margin, or the edges of a thick line would stay behind after a move.
void WindowlessControl::changed(const QRect& before) {
    const int margin = paintMargin();
    form().invalidate(before.adjusted(-margin, -margin, margin, margin));
    form().invalidate(paintBounds());
}

// --- Label ---------------------------------------------------------------------------

Label::Label(Form& form, const ControlLayout& row)
    : WindowlessControl(form, row),
      caption_(fromUtf8(row.caption)),
      font_(makeFont(row.font)),
      foreColor_(row.foreColor.value_or(kButtonText)),
      backColor_(row.backColor.value_or(kButtonFace)),
      transparent_(row.transparent),
      autoSize_(row.autoSize),
      wordWrap_(row.wordWrap),
      borderStyle_(row.borderStyle) {
    // Has to come after the initialisers, since measuring uses the caption, font, wrapping and
    // border set there.
    if (autoSize_) fitToText();
}

// Measuring and painting share these flags; if they differed, a label fitted to its text could cut
// it off or break it elsewhere.
int Label::textFlags() const {
    // A label that does not size itself wraps inside its box; a self-sizing one wraps
    // only when asked to, and otherwise grows along its one line.
    const bool wraps = wordWrap_ || !autoSize_;
    return Qt::AlignLeft | Qt::AlignTop | (wraps ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// Keeps the top left corner. A wrapping label keeps its width too and only changes height; a
// single-line one takes both from the text. With a border, text of 40 by 13 pixels gives a box of
// 42 by 15.
void Label::fitToText() {
    const QFontMetrics metrics(font_);
    const int border = borderStyle_ ? 2 : 0;
    const QRect rect = pixelRect();
    if (wordWrap_) {
        // The width is what the border leaves, at least 1: a box 0 wide with a border would
        // otherwise give -2. The huge height puts no limit on the number of lines.
        const QRect text = metrics.boundingRect(
            QRect(0, 0, std::max(1, rect.width() - border), INT_MAX / 2), textFlags(), caption_);
        setGeometryQuietly(left(), top(), width(), float(text.height() + border) * kTwipsPerPixel);
    } else {
        const QRect text =
            metrics.boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), textFlags(), caption_);
        setGeometryQuietly(left(), top(), float(text.width() + border) * kTwipsPerPixel,
                           float(text.height() + border) * kTwipsPerPixel);
    }
}

void Label::setCaption(const QString& caption) {
    if (caption == caption_) return;
    // Remembers the old box, because fitToText() may shrink the label and the strip it gives up
    // must be repainted as well.
    const QRect before = pixelRect();
    caption_ = caption;
    if (autoSize_) fitToText();
    changed(before.united(pixelRect()));
}

void Label::paint(QPainter& painter) const {
    const QRect rect = pixelRect();
    const QPalette& palette = form().window().palette();
    if (!transparent_) painter.fillRect(rect, resolveColour(backColor_, palette));
    QRect textRect = rect;
    if (borderStyle_) {
        painter.setPen(QPen(palette.color(QPalette::Shadow), 1));
        // A one-pixel pen draws the right and bottom edges one pixel past the given size, so the
        // size is reduced by one to stay inside the box.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        textRect = rect.adjusted(1, 1, -1, -1);
    }
    // An empty caption still gets its background and border, which are drawn above.
    if (caption_.isEmpty()) return;
    painter.save();
    // Intersecting keeps any clip the caller has set in force; the restore() below brings it back
    // unchanged.
    painter.setClipRect(textRect, Qt::IntersectClip);
    painter.setFont(font_);
    painter.setPen(resolveColour(foreColor_, palette));
    painter.drawText(textRect, textFlags(), caption_);
    painter.restore();
}

// --- Shape ---------------------------------------------------------------------------

Shape::Shape(Form& form, const ControlLayout& row)
    : WindowlessControl(form, row),
      shape_(row.shape),
      borderColor_(row.borderColor.value_or(kWindowText)),
      borderWidth_(std::max(1, row.borderWidth)) {}

void Shape::paint(QPainter& painter) const {
    QRectF box = pixelRect();
    if (shape_ == ShapeKind::Square || shape_ == ShapeKind::Circle ||
        shape_ == ShapeKind::RoundedSquare) {
        // The equal-sided kinds use the largest square centred in the box: in 40 by 20 it is 20 by
        // 20, starting 10 from the left.
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    // The outline lies inside the box, so a shape never draws outside its rectangle.
    const qreal inset = borderWidth_ / 2.0;
    // Half the pen's width falls on either side of the path, so a border of 3 moves each edge in
    // by 1.5.
    const QRectF outline = box.adjusted(inset, inset, -inset, -inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(resolveColour(borderColor_, form().window().palette()), borderWidth_,
                        Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    switch (shape_) {
        case ShapeKind::Rectangle:
        case ShapeKind::Square:
            painter.drawRect(outline);
            break;
        case ShapeKind::Oval:
        case ShapeKind::Circle:
            painter.drawEllipse(outline);
            break;
        case ShapeKind::RoundedRectangle:
        case ShapeKind::RoundedSquare: {
            // The corners follow the shorter side: a box of 60 by 30 gets a radius of 5.
            const qreal radius = std::min(box.width(), box.height()) / 6.0;
            painter.drawRoundedRect(outline, radius, radius);
            break;
        }
    }
    painter.restore();
}

// --- Line ----------------------------------------------------------------------------

Line::Line(Form& form, const ControlLayout& row)
    : WindowlessControl(form, row),
      x1_(row.left),
      y1_(row.top),
      x2_(row.width),
      y2_(row.height),
      borderColor_(row.borderColor.value_or(kWindowText)),
      borderWidth_(std::max(1, row.borderWidth)) {
    // The base's rectangle is the line's bounding box.
    setGeometryQuietly(std::min(x1_, x2_), std::min(y1_, y2_), std::abs(x2_ - x1_),
                       std::abs(y2_ - y1_));
}

// Draws from the stored end points, because the bounding box alone does not tell which of its two
// diagonals the line follows. The stroke reaches outside that box, most plainly for a level line,
// and paintMargin() accounts for this.
void Line::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(resolveColour(borderColor_, form().window().palette()), borderWidth_,
                        Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x1_ / kTwipsPerPixel, y1_ / kTwipsPerPixel),
                     QPointF(x2_ / kTwipsPerPixel, y2_ / kTwipsPerPixel));
    painter.restore();
}

// --- Image ---------------------------------------------------------------------------

namespace {

// The picture at `size`, or at its own size if `size` is empty; null if it cannot be read.
QImage decodePicture(const QString& resource, QSize size) {
    // Runs on the worker thread as well as from paint(), so it touches no control and yields a
    // QImage; a QPixmap belongs to the GUI thread.
    QImageReader reader(resource);
    if (!size.isEmpty()) reader.setScaledSize(size);
    QImage image = reader.read();
    // Scales afterwards if the reader returned another size; a failed read stays null for the
    // caller to detect.
    if (!image.isNull() && !size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace

Image::Image(Form& form, const ControlLayout& row)
    : WindowlessControl(form, row), resource_(fromUtf8(row.picture)), stretch_(row.stretch) {
    // The task gets its own copies of the name and size, so later changes to the control cannot
    // disturb it. The size is in logical pixels, which fits a screen with a ratio of 1. Destroying
    // the future waits for a decode still running.
    if (!resource_.isEmpty())
        decoding_ = std::async(std::launch::async, decodePicture, resource_,
                               stretch_ ? pixelRect().size() : QSize());
}

void Image::paint(QPainter& painter) const {
    const QRect rect = pixelRect();
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The pixmap is made in the screen's own pixels to stay sharp: a box of 100 by 50 at a ratio
    // of 1.5 needs 150 by 75.
    const QSize device = (QSizeF(rect.size()) * ratio).toSize();
    if (scaled_.isNull() || scaled_.size() != device) {
        QImage image;
        // get() waits for the worker if it is not done and leaves the future invalid, so the
        // result is taken once and later decodes happen right here.
        if (decoding_.valid()) image = decoding_.get();
        // Decoded for another size than the screen wants (a scaled display): again.
        if (image.isNull() || (stretch_ && image.size() != device))
            image = decodePicture(resource_, stretch_ ? device : QSize());
        // Reached only after the decode in this call has failed too, so a failure on the worker
        // thread alone is not yet an error.
        if (image.isNull()) raise(kInvalidPropertyValue, resource_);
        scaled_ = QPixmap::fromImage(std::move(image));
        scaled_.setDevicePixelRatio(ratio);
    }
    // A stretched picture fills the box. Otherwise its top left part is shown unscaled, and the
    // source rectangle counts the pixmap's own pixels: a box of 100 by 50 at a ratio of 2 shows
    // 200 by 100 of them.
    if (stretch_)
        painter.drawPixmap(rect, scaled_);
    else
        painter.drawPixmap(rect.topLeft(), scaled_, QRect(QPoint(), rect.size() * ratio));
}

// --- Widget controls -----------------------------------------------------------------

WidgetControl::WidgetControl(Form& form, const ControlLayout& row, QWidget* widget)
    : Control(form, row), widget_(widget) {
    // The derived classes create the widget as a child of the form's window, which deletes it;
    // this class only borrows the pointer.
    widget_->setObjectName(name());
    widget_->setFont(makeFont(row.font));
    widget_->setGeometry(pixelRect());
    // Pointer moves over a widget never reach the controls drawn beneath it.
    widget_->setAttribute(Qt::WA_NoMousePropagation);
    // Works on a copy and sets the colour for three roles, since Qt's widgets draw captions,
    // button text and entry fields with different ones.
    QPalette palette = widget_->palette();
    const QColor fore = resolveColour(row.foreColor.value_or(kButtonText), palette);
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::ButtonText, fore);
    palette.setColor(QPalette::Text, fore);
    widget_->setPalette(palette);
}

// The old rectangle is not needed, because Qt repaints what a moved or hidden widget uncovers.
void WidgetControl::changed(const QRect&) {
    widget_->setGeometry(pixelRect());
    widget_->setVisible(visible());
}

CheckBox::CheckBox(Form& form, const ControlLayout& row)
    : WidgetControl(form, row, new WholeAreaCheckBox(&form.window())),
      box_(static_cast<QCheckBox*>(widget())) {
    box_->setText(fromUtf8(row.caption));
    // Without this the box would let the form show through and the Window colour set below would
    // not appear.
    box_->setAutoFillBackground(true);
    QPalette palette = box_->palette();
    palette.setColor(QPalette::Window, resolveColour(row.backColor.value_or(kButtonFace), palette));
    box_->setPalette(palette);
    // The handler is looked up at each click, so it may be assigned after construction. The test
    // matters because calling an empty std::function throws.
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] {
        dispatch(name(), "Click", [this] {
            if (onClick) onClick();
        });
    });
}

std::int16_t CheckBox::value() const {
    return box_->isChecked() ? 1 : 0;
}

const QString CheckBox::caption() const {
    return box_->text();
}

ComboBox::ComboBox(Form& form, const ControlLayout& row)
    : WidgetControl(form, row, new QComboBox(&form.window())),
      combo_(static_cast<QComboBox*>(widget())) {
    combo_->setEditable(true);
    // What the user types is never added, and Enter does not pick a matching entry.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setDuplicatesEnabled(true);
    // Qt's default completer would extend typed text to a matching entry.
    combo_->setCompleter(nullptr);
    combo_->setEditText(fromUtf8(row.caption));
    // activated comes from the user's choices only, not from setCurrentIndex(), so setListIndex()
    // causes no Click.
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) { choose(index); });
    // Since setCurrentIndex() does not emit activated, choose() is called by hand, and after it,
    // so that a handler already reads the new entry from text().
    new ListArrowKeys(*combo_->view(), [this](int row) {
        combo_->setCurrentIndex(row);
        choose(row);
    });
    // Qt would pick the entry whose text the user typed once the field loses the focus or
    // takes Enter; typing selects nothing, whatever it spells.
    QObject::disconnect(combo_->lineEdit(), &QLineEdit::editingFinished, combo_, nullptr);
    // textEdited reports the user's typing but not setEditText(), so filling the field from code
    // keeps the selection. After typing over entry 2, listIndex() is -1 while Qt's current index
    // is still 2.
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, combo_,
                     [this](const QString&) { listIndex_ = -1; });
}

void ComboBox::choose(int index) {
    // Stored before the dispatch, so that the Click handler sees the new listIndex().
    listIndex_ = std::int16_t(index);
    dispatch(name(), "Click", [this] {
        if (onClick) onClick();
    });
}

void ComboBox::addItem(const QString& text) {
    // Counts and indexes are handed out as 16-bit numbers, so the list stops at 32767 entries, the
    // last with index 32766.
    if (combo_->count() >= INT16_MAX) raise(kInvalidCall, name());
    // Saved first, because Qt makes the first entry added to an empty list current and copies its
    // text into the field.
    const QString field = combo_->currentText();
    combo_->addItem(text);
    // Appending selects nothing and leaves the field as it was.
    if (listIndex_ == -1 && combo_->currentIndex() != -1) {
        // Clearing the current index also empties the field, so the saved text is put back after
        // it, not before.
        combo_->setCurrentIndex(-1);
        combo_->setEditText(field);
    }
}

std::int16_t ComboBox::listCount() const {
    // The limit in addItem() keeps this conversion from overflowing.
    return std::int16_t(combo_->count());
}

// An index outside the list gives an empty string, not an error.
QString ComboBox::list(int index) const {
    return combo_->itemText(index);
}

void ComboBox::setListIndex(int index) {
    // -1 is allowed and means that no entry is selected.
    if (index < -1 || index >= combo_->count()) raise(kInvalidPropertyValue, name());
    listIndex_ = std::int16_t(index);
    combo_->setCurrentIndex(index);
    // Makes the field show the entry's text even if the user had typed over it while Qt still held
    // that entry as current.
    if (index >= 0) combo_->setEditText(combo_->itemText(index));
}

QString ComboBox::text() const {
    return combo_->currentText();
}

}  // namespace frt
