// Small controls of the window descriptions: a plain coloured panel, a bevel drawn as a
// bottom line, the flat speed button with a replaceable click handler, and a tool bar
// that lines its buttons up from the left, hidden ones taking no room.
#pragma once

#include <QColor>
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace ui {

// A panel without bevel, filled with `colour`.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel(QWidget* parent, const QColor& colour, const QString& name);
};

// A bevel of shape "bottom line": a shadow line above a highlight line at its bottom.
class Bevel : public QWidget {
    Q_OBJECT
public:
    Bevel(QWidget* parent, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat speed button. Its click handler (OnClick, a handler taking the sender) can be
// read and replaced like a window description's event binding. A click by the user runs
// it through the error routing; Click() runs it directly, so its caller sees exceptions.
// It never takes the focus.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject* sender)>;

    SpeedButton(QWidget* parent, const QString& name, int width = 65, int height = 26);

    ClickHandler OnClick;
    void Click();   // runs OnClick now, like a click, exceptions included

    // Caption and hint (the tool tip); the hint is shown.
    void setCaption(const QString& caption) { setText(caption); }
    void setHint(const QString& hint) { setToolTip(hint); }
    // Bold navy caption in the window font, the look of the toolbar buttons.
    void setToolbarLook();
};

// A tool bar row: buttons and dividers placed left to right from `indent`; controls
// that are hidden take no room.
class ToolBar : public QWidget {
    Q_OBJECT
public:
    ToolBar(QWidget* parent, const QString& name, const QColor& colour);
    void addControl(QWidget* control);
    void addDivider(const QString& name, int width);

private:
    QHBoxLayout* m_row;
};

} // namespace ui
