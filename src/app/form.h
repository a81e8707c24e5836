// A form: a top-level window built from its stored layout. Its window draws the
// windowless controls in stacking order and routes the pointer to the topmost label or
// image under it; its real widgets stack above them.
#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "controls.h"
#include "layout.h"
#include "runtime_error.h"

namespace frt {

class ExternalDestroyWatch;

class Form {
  public:
    explicit Form(const FormLayout& layout);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return name_; }

    // Position on the screen and outer size, in twips.
    Twips left() const;
    Twips top() const;
    Twips width() const;
    Twips height() const;
    void setLeft(Twips value);
    void setTop(Twips value);
    void setWidth(Twips value);
    void setHeight(Twips value);

    // Modeless, with no owner, in front of the other windows; returns at once.
    void show();
    void hide();
    bool isShown() const;

    // The control of that name and kind; a missing one is the run time's error.
    template <class T>
    T& control(std::string_view name) const {
        if (auto* found = dynamic_cast<T*>(find(name))) return *found;
        raise(kObjectRequired, QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    Control* find(std::string_view name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    // The topmost label or image under a point of the client area (logical pixels).
    WindowlessControl* controlAt(QPoint point) const;

    QWidget& window() const;
    QColor backColor() const;

    // Raises Load; the start-up form then opens as its layout says. From then on, its
    // window destroyed from outside counts as closed.
    void load();
    void open();

    std::function<void()> onLoad;
    std::function<void()> onClosed;

    // For the controls: repaint this part of the client area.
    void invalidate(const QRect& pixels);

    // For the window.
    void paintClientArea(QPainter& painter, const QRect& area) const;
    void routeMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

  private:
    class Window;
    void applyTwipsGeometry();
    struct MouseTarget;
    const MouseTarget* targetAt(QPoint point) const;

    const FormLayout& layout_;
    QString name_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<ExternalDestroyWatch> destroyWatch_;
    std::vector<std::unique_ptr<Control>> controls_;
    // The same controls, sorted once for the two paths that run often.
    std::vector<const WindowlessControl*> windowless_;  // stacking order
    struct MouseTarget {
        WindowlessControl* control;
        const MouseMoveHandler* handler;
    };
    std::vector<MouseTarget> mouseTargets_;  // stacking order
    // A borderless form's place and size as last set, in twips, as the pixels round them.
    Twips left_, top_, width_, height_;
};

// A form's single instance: created hidden from its layout when first named, kept
// until the owner ends. Every use goes through operator(), the single-instance step.
template <class F>
class FormInstance {
  public:
    F& operator()() {
        if (!instance_) instance_ = std::make_unique<F>();
        return *instance_;
    }
    bool exists() const { return instance_ != nullptr; }
    F* get() const { return instance_.get(); }

  private:
    std::unique_ptr<F> instance_;
};

}  // namespace frt
