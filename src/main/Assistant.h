#pragma once
#include <QQueue>
#include <QStringList>
#include <QWidget>

class QTimer;

namespace tablora {

// The animated assistant: a drawn character ("merlin", the wizard, or
// "peedy", the parrot) with a speech balloon, living inside its parent (the
// main window's lower right corner), so it never covers another window. It
// is shaped to what it draws: clicks beside the figure reach what lies below.
// Its actions queue and play one after another; Hide and StopAll act at once.
class Assistant : public QWidget {
    Q_OBJECT
public:
    explicit Assistant(const QString& character, QWidget* parent = nullptr);

    QString character() const { return m_character; }
    void Show();
    void Play(const QString& animation);
    void Speak(const QString& text);
    void Hide();
    // Drops the queued animations and speech; the character stays where it is.
    void StopAll();

    // Every line given to Speak, in order, also when it was stopped before its turn.
    const QStringList& spoken() const { return m_spoken; }
    void clearSpoken() { m_spoken.clear(); }
    QString animation() const { return m_animation; }
    int queued() const { return m_queue.size(); }

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Action {
        enum Kind { Showing, Playing, Speaking } kind;
        QString text;
    };
    void enqueue(const Action& action);
    void next();
    void redraw();
    void render(QPainter& p) const;
    void placeInCorner();
    void drawWizard(QPainter& p, const QRectF& area) const;
    void drawParrot(QPainter& p, const QRectF& area) const;

    QString m_character;
    QQueue<Action> m_queue;
    QStringList m_spoken;
    QString m_balloon, m_animation;
    QTimer* m_step = nullptr;
    QTimer* m_frame = nullptr;
    int m_phase = 0;
    bool m_busy = false;
    QPoint m_dragFrom;
};

}  // namespace tablora
