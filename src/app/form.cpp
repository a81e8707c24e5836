/*
 * Builds a top-level Qt window and its controls from a stored layout, then serves painting,
 * pointer moves, placement and closing for it. The constructor makes all the controls and sorts
 * them into a paint list and a pointer list, both in stacking order and fixed from then on. Qt
 * events enter through the nested window class, which hands them to the form; handlers for Load
 * and MouseMove run through dispatch, so an error they raise is reported instead of reaching Qt. A
 * borderless form is placed from twips kept here, a framed one by the window system.
 */
#include "form.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "appearance.h"
#include "twips.h"
#include "window_system.h"

namespace frt {

// Owned by the form it refers to, so the reference stays valid for as long as the window lives.
class Form::Window : public QWidget {
  public:
    explicit Window(Form& form) : form_(form) {
        // Qt no longer clears the background before a paint, so paintClientArea must fill the
        // whole area itself or old pixels would remain.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt delivers moves only while a button is held down.
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // An error must not leave through Qt's event loop; it ends the program as any other.
        try {
            form_.paintClientArea(painter, event->rect());
        } catch (const RuntimeError& error) {
            // Once an error has been reported, further failing repaints stay silent while the
            // program winds down.
            if (!terminating()) report(error, form_.name(), "Paint");
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        form_.routeMouseMove(event->position().toPoint(), event->buttons(), event->modifiers());
    }
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (form_.onClosed) form_.onClosed();
    }

  private:
    Form& form_;
};

namespace {

std::unique_ptr<Control> makeControl(Form& form, const ControlLayout& row) {
    switch (row.kind) {
        case Kind::Label:
            return std::make_unique<Label>(form, row);
        case Kind::CheckBox:
            return std::make_unique<CheckBox>(form, row);
        case Kind::ComboBox:
            return std::make_unique<ComboBox>(form, row);
        case Kind::Shape:
            return std::make_unique<Shape>(form, row);
        case Kind::Line:
            return std::make_unique<Line>(form, row);
        case Kind::Image:
            return std::make_unique<Image>(form, row);
    }
    return nullptr;
}

}  // namespace

// The layout is kept by reference, not copied, so it must outlive the form.
Form::Form(const FormLayout& layout)
    : layout_(layout),
      name_(QString::fromUtf8(layout.name.data(), qsizetype(layout.name.size()))),
      window_(std::make_unique<Window>(*this)),
      left_(layout.left),
      top_(layout.top),
      width_(layout.clientWidth),
      height_(layout.clientHeight) {
    window_->setObjectName(name_);
    window_->setWindowTitle(
        QString::fromUtf8(layout.caption.data(), qsizetype(layout.caption.size())));
    if (!layout.icon.empty())
        window_->setWindowIcon(
            QIcon(QString::fromUtf8(layout.icon.data(), qsizetype(layout.icon.size()))));
    if (layout.borderStyle == 0) {
        // No frame and no task-bar button: an override-redirect window, placed exactly
        // where asked, even partly off the screen, and never taking the focus.
        window_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        applyTwipsGeometry();
    } else {
        // A framed window is sized by its client area; the frame comes on top of that, and width()
        // and height() include it.
        window_->resize(toPixels(layout.clientWidth), toPixels(layout.clientHeight));
        if (layout.startUpPosition != 3) window_->move(toPixels(layout.left), toPixels(layout.top));
    }

    // Built from the bottom up, so that the picture, which lies lowest, starts decoding
    // first and its decoding overlaps building everything above it.
    controls_.resize(layout.controls.size());
    // The index is unsigned, so it is tested before it is decremented: three rows give 2, 1, 0,
    // and an empty layout gives no pass.
    for (std::size_t i = layout.controls.size(); i-- > 0;)
        controls_[i] = makeControl(*this, layout.controls[i]);
    // This pass runs in layout order, which gives both lists their stacking order. Each pointer
    // target holds the address of the control's handler member, so a handler assigned after
    // construction is still found.
    for (const auto& owned : controls_) {
        Control* control = owned.get();
        if (auto* windowless = dynamic_cast<WindowlessControl*>(control))
            windowless_.push_back(windowless);
        if (auto* label = dynamic_cast<Label*>(control))
            mouseTargets_.push_back({label, &label->onMouseMove});
        if (auto* image = dynamic_cast<Image*>(control))
            mouseTargets_.push_back({image, &image->onMouseMove});
    }

    // Layout order is stacking order, first on top: raise from the bottom up.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (auto* widget = dynamic_cast<WidgetControl*>(it->get())) widget->widget()->raise();

    std::vector<WidgetControl*> focusable;
    for (const auto& control : controls_)
        if (auto* widget = dynamic_cast<WidgetControl*>(control.get());
            widget && widget->tabIndex() >= 0)
            focusable.push_back(widget);
    // A stable sort keeps controls with equal tab indexes in layout order.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](auto* a, auto* b) { return a->tabIndex() < b->tabIndex(); });
    // Qt takes the tab order as linked pairs, so A, B, C is set as A-B and then B-C; the pairs
    // must be given in ascending order.
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1]->widget(), focusable[i]->widget());
    if (!focusable.empty()) focusable.front()->widget()->setFocus(Qt::OtherFocusReason);
}

// Defined here because the window and watch types are incomplete in the header. Members go in
// reverse order of declaration: the controls first, then the watch, and the window last.
Form::~Form() = default;

QWidget& Form::window() const {
    return *window_;
}

// Compares exactly, including case, and gives the first match in stacking order, or nullptr if
// there is none.
Control* Form::find(std::string_view name) const {
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    for (const auto& control : controls_)
        if (control->name() == wanted) return control.get();
    return nullptr;
}

QColor Form::backColor() const {
    return resolveColour(layout_.backColor.value_or(kButtonFace), window_->palette());
}

// --- Position and size ---------------------------------------------------------------

Twips Form::left() const {
    // A borderless form returns the twips last set, not the rounded pixels: 100 twips lands on
    // pixel 7, which would read back as 105.
    return layout_.borderStyle == 0 ? left_ : float(window_->frameGeometry().x()) * kTwipsPerPixel;
}
Twips Form::top() const {
    return layout_.borderStyle == 0 ? top_ : float(window_->frameGeometry().y()) * kTwipsPerPixel;
}
Twips Form::width() const {
    return layout_.borderStyle == 0 ? width_
                                    : float(window_->frameGeometry().width()) * kTwipsPerPixel;
}
Twips Form::height() const {
    return layout_.borderStyle == 0 ? height_
                                    : float(window_->frameGeometry().height()) * kTwipsPerPixel;
}

void Form::setLeft(Twips value) {
    if (value == left_) return;
    left_ = value;
    applyTwipsGeometry();
}
void Form::setTop(Twips value) {
    if (value == top_) return;
    top_ = value;
    applyTwipsGeometry();
}
void Form::setWidth(Twips value) {
    // A negative size is refused before anything changes; zero is accepted.
    if (value < 0) raise(kInvalidPropertyValue, name_);
    if (value == width_) return;
    width_ = value;
    applyTwipsGeometry();
}
void Form::setHeight(Twips value) {
    if (value < 0) raise(kInvalidPropertyValue, name_);
    if (value == height_) return;
    height_ = value;
    applyTwipsGeometry();
}

void Form::applyTwipsGeometry() {
    // Only a borderless form is placed by its own properties; a framed one leaves that
    // to the window system.
    if (layout_.borderStyle != 0) return;
    // Each value rounds on its own, so a window keeps its size wherever it is placed.
    const QRect target(toPixels(left_), toPixels(top_), toPixels(width_), toPixels(height_));
    // Small changes in twips may leave the pixels as they are: 1500 and 1505 both round to 100,
    // and the window is then not touched.
    if (window_->geometry() != target) window_->setGeometry(target);
}

// --- Showing -------------------------------------------------------------------------

void Form::show() {
    // A form already on screen is left where it is in the window stack, not raised again.
    if (window_->isVisible()) return;
    window_->show();
    window_->raise();
}

void Form::hide() {
    if (window_->isVisible()) window_->hide();
}

bool Form::isShown() const {
    return window_->isVisible();
}

void Form::load() {
    // Does nothing once an error has been reported. An error in the handler does not reach the
    // caller, who has to ask terminating() afterwards.
    dispatch(name_, "Load", [this] {
        if (onLoad) onLoad();
    });
}

void Form::open() {
    if (layout_.windowState == 2) {
        // With no window manager to honour it (a kiosk's bare X server), maximised means
        // taking the whole screen itself.
        if (!windowManagerRunning(*window_)) window_->setGeometry(window_->screen()->geometry());
        window_->showMaximized();
    } else {
        window_->show();
    }
    // The callback looks up onClosed when the window is destroyed, so a handler set or replaced
    // after this point still counts.
    destroyWatch_ = std::make_unique<ExternalDestroyWatch>(*window_, [this] {
        if (onClosed) onClosed();
    });
}

// --- Drawing and the pointer ---------------------------------------------------------

void Form::invalidate(const QRect& pixels) {
    // A hidden window needs no request, since showing it paints it anyway.
    if (window_->isVisible()) window_->update(pixels);
}

// Walks the list backwards, so the first row is painted last and ends up on top. Controls whose
// bounds miss the area are skipped.
void Form::paintClientArea(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, backColor());
    for (auto it = windowless_.rbegin(); it != windowless_.rend(); ++it)
        if ((*it)->visible() && (*it)->paintBounds().intersects(area)) (*it)->paint(painter);
}

// Hidden controls are passed over, so the pointer reaches whatever lies below them. The result
// points into mouseTargets_, which does not change after construction.
const Form::MouseTarget* Form::targetAt(QPoint point) const {
    for (const MouseTarget& target : mouseTargets_)
        if (target.control->visible() && target.control->pixelRect().contains(point))
            return &target;
    return nullptr;
}

WindowlessControl* Form::controlAt(QPoint point) const {
    const MouseTarget* target = targetAt(point);
    return target ? target->control : nullptr;
}

void Form::routeMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const MouseTarget* target = targetAt(point);
    // The topmost label takes the move even when nothing handles it there.
    if (!target || !*target->handler) return;

    // Both masks are sums of bits: left and middle buttons together give 5, Shift with Alt gives 5
    // as well.
    const int button = (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                       (buttons & Qt::MiddleButton ? 4 : 0);
    const int shift = (modifiers & Qt::ShiftModifier ? 1 : 0) |
                      (modifiers & Qt::ControlModifier ? 2 : 0) |
                      (modifiers & Qt::AltModifier ? 4 : 0);
    // The handler gets twips measured from the control's own corner: pixel 20 is 300 twips, which
    // for a control at 120 gives 180.
    const float x = float(point.x()) * kTwipsPerPixel - target->control->left();
    const float y = float(point.y()) * kTwipsPerPixel - target->control->top();
    dispatch(target->control->name(), "MouseMove",
             [&] { (*target->handler)(button, shift, x, y); });
}

}  // namespace frt
