// TNumEdit: single-line input for numbers with a floating-point Value. Focused, it shows
// and edits the plain number (fixed decimals, no thousands separators) and filters every
// typed character; unfocused, it paints the number formatted with thousands separators,
// aligned left, right or centred. It can check a range when the focus leaves it.
// Separators follow the library's format settings at every use.
#pragma once

#include <QLineEdit>
#include <QPoint>
#include <functional>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)

public:
    using NotifyEvent = std::function<void(QObject* sender)>;
    using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
    using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

    explicit TNumEdit(QWidget* owner = nullptr);

    // The number read from the text: its digits and its first decimal separator; a
    // leading "-" makes it negative. Letters, blanks and stray signs are skipped.
    double Value() const;
    // Writes the fixed form of `value`; selects the whole text when focused.
    void setValue(double value);

    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);   // 0 to 18; re-formats the current value

    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);

    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // Range checked when the focus leaves the control; both 0 means no check.
    double MinValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    // Events. OnKeyDown gets the Qt key code (0 consumes it); OnKeyPress gets the typed
    // character before the filter (null swallows it). OnExit is not raised when the range
    // check fails; OnOutOfRange replaces the beep of a failed check.
    NotifyEvent OnEnter, OnExit, OnChange, OnOutOfRange;
    KeyEvent OnKeyDown;
    KeyPressEvent OnKeyPress;

    // The fixed form (no thousands separators) and the display form of the value.
    QString FixedForm() const;
    QString DisplayForm() const;

    // Where the unfocused text is painted: left and top margin, and the text's top-left.
    QPoint GetTextMargins() const;
    QPoint DisplayTextOrigin() const;
    QRect ClientRect() const;   // the area inside the frame

    // Converts an edit text to a number by the rule of Value.
    static double TextToValue(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void handleKey(QKeyEvent* event);
    void processChar(QChar key);
    void FilterKey(QChar& key);
    void ToggleSign(QChar& key);
    void HandleDecimalSeparator(QChar& key);
    void LimitDecimals(QChar& key);
    bool CheckRange();
    void deliver(QChar key);
    void insertTyped(const QString& typed);
    void pasteFiltered();
    bool fits(const QString& text) const;
    int caret() const;
    bool wholeTextSelected() const;

    quint8 m_decimals = 2;
    TAlignment m_alignment = TAlignment::taRightJustify;
    bool m_showSeparator = true;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_entered = false;        // entered and not yet left (window deactivation is not leaving)
    bool m_selectOnClick = false;  // focus came with this mouse press: select all after it
};
