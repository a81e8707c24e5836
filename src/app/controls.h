// The control kinds of a form. Labels, shapes, lines and images are windowless: their
// form draws them in stacking order and routes the pointer to them. Check boxes and the
// combo box are real widgets, because they take the focus and the keyboard.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <future>

#include "layout.h"

class QCheckBox;
class QComboBox;
class QPainter;
class QWidget;

namespace frt {

class Form;

// MouseMove's arguments: button (1 left, 2 right, 4 middle), shift (1 Shift, 2 Ctrl,
// 4 Alt), and the pointer's place in twips within the control.
using MouseMoveHandler = std::function<void(int button, int shift, float x, float y)>;
using ClickHandler = std::function<void()>;

class Control {
  public:
    Control(Form& form, const ControlLayout& row);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }
    Kind kind() const { return kind_; }
    Form& form() const { return form_; }
    int tabIndex() const { return tabIndex_; }

    Twips left() const { return left_; }
    Twips top() const { return top_; }
    Twips width() const { return width_; }
    Twips height() const { return height_; }
    void setLeft(Twips value) { setGeometry(value, top_, width_, height_); }
    void setTop(Twips value) { setGeometry(left_, value, width_, height_); }
    void setWidth(Twips value) { setGeometry(left_, top_, value, height_); }
    void setHeight(Twips value) { setGeometry(left_, top_, width_, value); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // The control's rectangle in the form's logical pixels.
    virtual QRect pixelRect() const;

  protected:
    virtual void changed(const QRect& before) = 0;
    void setGeometry(Twips left, Twips top, Twips width, Twips height);
    void setGeometryQuietly(Twips left, Twips top, Twips width, Twips height);

  private:
    Form& form_;
    QString name_;
    Kind kind_;
    int tabIndex_;
    Twips left_, top_, width_, height_;
    bool visible_ = true;
};

class WindowlessControl : public Control {
  public:
    using Control::Control;
    virtual void paint(QPainter& painter) const = 0;
    // Labels and images take the pointer; shapes and lines never do.
    virtual bool takesMouse() const { return false; }
    // What painting may touch beyond pixelRect(), in pixels on every side.
    virtual int paintMargin() const { return 0; }
    QRect paintBounds() const;

  protected:
    void changed(const QRect& before) override;
};

class Label : public WindowlessControl {
  public:
    Label(Form& form, const ControlLayout& row);
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool takesMouse() const override { return true; }
    void paint(QPainter& painter) const override;
    const QFont& font() const { return font_; }

    MouseMoveHandler onMouseMove;

  private:
    void fitToText();
    int textFlags() const;

    QString caption_;
    QFont font_;
    Colour foreColor_, backColor_;
    bool transparent_, autoSize_, wordWrap_;
    int borderStyle_;
};

class Shape : public WindowlessControl {
  public:
    Shape(Form& form, const ControlLayout& row);
    void paint(QPainter& painter) const override;
    ShapeKind shape() const { return shape_; }
    Colour borderColor() const { return borderColor_; }
    int borderWidth() const { return borderWidth_; }

  private:
    ShapeKind shape_;
    Colour borderColor_;
    int borderWidth_;
};

class Line : public WindowlessControl {
  public:
    Line(Form& form, const ControlLayout& row);
    Twips x1() const { return x1_; }
    Twips y1() const { return y1_; }
    Twips x2() const { return x2_; }
    Twips y2() const { return y2_; }
    void paint(QPainter& painter) const override;
    int paintMargin() const override { return borderWidth_ + 1; }
    Colour borderColor() const { return borderColor_; }
    int borderWidth() const { return borderWidth_; }

  private:
    Twips x1_, y1_, x2_, y2_;
    Colour borderColor_;
    int borderWidth_;
};

class Image : public WindowlessControl {
  public:
    Image(Form& form, const ControlLayout& row);
    bool takesMouse() const override { return true; }
    void paint(QPainter& painter) const override;

    MouseMoveHandler onMouseMove;

  private:
    QString resource_;
    bool stretch_;
    // Decoding the picture is the largest part of the first frame, so it starts when the
    // control is created, on a thread of its own, while the rest of the window is built.
    mutable std::future<QImage> decoding_;
    mutable QPixmap scaled_;  // decoded and scaled once, kept for every later paint
};

// A control that is a real widget, child of its form's window.
class WidgetControl : public Control {
  public:
    WidgetControl(Form& form, const ControlLayout& row, QWidget* widget);
    QWidget* widget() const { return widget_; }

  protected:
    void changed(const QRect& before) override;

  private:
    QWidget* widget_;
};

class CheckBox : public WidgetControl {
  public:
    CheckBox(Form& form, const ControlLayout& row);
    // 0 unticked, 1 ticked.
    std::int16_t value() const;
    const QString caption() const;

    ClickHandler onClick;

  private:
    QCheckBox* box_;
};

class ComboBox : public WidgetControl {
  public:
    ComboBox(Form& form, const ControlLayout& row);
    void addItem(const QString& text);
    std::int16_t listCount() const;
    QString list(int index) const;
    // The selected entry, or -1 when none is, also after the user has typed in the field.
    std::int16_t listIndex() const { return listIndex_; }
    void setListIndex(int index);
    QString text() const;

    ClickHandler onClick;

  private:
    // The user chose the entry: by the mouse, Enter or an arrow key.
    void choose(int index);

    QComboBox* combo_;
    std::int16_t listIndex_ = -1;
};

}  // namespace frt
