#ifndef MODULARVIEWUNIT_H
#define MODULARVIEWUNIT_H

#include <QSharedPointer>
#include <QWidget>

class QLabel;
struct ModularViewUnitData;

// The tile of one installation step: icon, title and state in words and colour over a
// translucent face whose frame tells the state; a light runs round the border while the step
// runs or rolls back. The owner gives it its size and moves it through the states.
class ModularViewUnit : public QWidget
{
    Q_OBJECT

public:
    enum ModularViewUnitState {
        MVUS_Pending = 0,
        MVUS_Running = 1,
        MVUS_Completed = 2,
        MVUS_ErrorOccured = 3,
        MVUS_RollingBack = 4,
    };
    Q_ENUM(ModularViewUnitState)

    explicit ModularViewUnit(QWidget *parent = nullptr);
    ~ModularViewUnit() override;

    ModularViewUnitState state() const;
    // Where the running light stands on the border, as a fraction of its length.
    double phase() const;

public slots:
    void set_state(ModularViewUnitState state);
    void set_text(QString text);
    void set_icon(QPixmap icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void advance_light();

    QSharedPointer<ModularViewUnitData> d;
};

#endif // MODULARVIEWUNIT_H
