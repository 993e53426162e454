#include "modularviewunit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

struct ModularViewUnitData
{
    int state = ModularViewUnit::MVUS_Pending;
    double phase = 0.0;
    QMap<int, QString> texts;
    QMap<int, QString> colors;
    QLabel *icon = nullptr;
    QLabel *title = nullptr;
    QLabel *state_label = nullptr;
    QTimer *timer = nullptr;
};

namespace {

constexpr int light_interval_ms = 20;
constexpr double light_step = 0.01;

bool is_animated(int state)
{
    return state == ModularViewUnit::MVUS_Running || state == ModularViewUnit::MVUS_RollingBack;
}

QColor frame_color(int state)
{
    switch (state) {
    case ModularViewUnit::MVUS_Pending:
        return QColor(0, 0, 0, 100);
    case ModularViewUnit::MVUS_Running:
    case ModularViewUnit::MVUS_Completed:
        return QColor(25, 153, 255);
    case ModularViewUnit::MVUS_ErrorOccured:
        return QColor(0xff, 0, 0);
    case ModularViewUnit::MVUS_RollingBack:
        return QColor(0xff, 0x85, 0);
    default:
        return QColor();
    }
}

}

ModularViewUnit::ModularViewUnit(QWidget *parent)
    : QWidget(parent)
    , d(new ModularViewUnitData)
{
    d->texts = {
        {MVUS_Pending, QCoreApplication::translate("QObject", "Pending")},
        {MVUS_Running, QCoreApplication::translate("QObject", "Running")},
        {MVUS_Completed, QCoreApplication::translate("QObject", "Completed")},
        {MVUS_ErrorOccured, QCoreApplication::translate("QObject", "Error Occurred")},
        {MVUS_RollingBack, QCoreApplication::translate("QObject", "Rolling Back")},
    };
    d->colors = {
        {MVUS_Pending, QStringLiteral("#808080")},
        {MVUS_Running, QStringLiteral("#0199ff")},
        {MVUS_Completed, QStringLiteral("#228B22")},
        {MVUS_ErrorOccured, QStringLiteral("#ff0000")},
        {MVUS_RollingBack, QStringLiteral("#ff8500")},
    };

    d->icon = new QLabel(this);
    d->icon->setFixedSize(36, 36);
    d->icon->setScaledContents(true);

    d->title = new QLabel(this);
    d->title->setWordWrap(true);
    d->title->setAlignment(Qt::AlignCenter);
    QFont title_font = d->title->font();
    title_font.setWeight(70);
    d->title->setFont(title_font);
    d->title->setStyleSheet(QStringLiteral("QLabel{font-size:15px;}"));

    d->state_label = new QLabel(this);
    d->state_label->setWordWrap(true);
    d->state_label->setAlignment(Qt::AlignCenter);
    d->state_label->setStyleSheet(QStringLiteral("QLabel{font-size:13px;}"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addStretch(1);
    layout->addWidget(d->icon, 0, Qt::AlignHCenter);
    layout->addWidget(d->title);
    layout->addWidget(d->state_label);
    layout->addStretch(1);

    d->timer = new QTimer(this);
    d->timer->setInterval(light_interval_ms);
    connect(d->timer, &QTimer::timeout, this, &ModularViewUnit::advance_light);
    d->timer->start();

    set_state(MVUS_Pending);
}

ModularViewUnit::~ModularViewUnit() = default;

ModularViewUnit::ModularViewUnitState ModularViewUnit::state() const
{
    return static_cast<ModularViewUnitState>(d->state);
}

double ModularViewUnit::phase() const
{
    return d->phase;
}

void ModularViewUnit::set_state(ModularViewUnitState state)
{
    d->state = state;
    d->state_label->setText(d->texts.value(state, tr("Unknown State")));
    d->state_label->setStyleSheet(QStringLiteral("color:") + d->colors.value(state, QStringLiteral("#2c2c2c")));
    update();
}

void ModularViewUnit::set_text(QString text)
{
    d->title->setText(text);
}

void ModularViewUnit::set_icon(QPixmap icon)
{
    d->icon->setPixmap(icon);
}

void ModularViewUnit::advance_light()
{
    if (!is_animated(d->state))
        return;
    d->phase = std::fmod(d->phase + light_step, 1.0);
    update();
}

void ModularViewUnit::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect face(0, 0, width(), height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.drawRect(face);

    switch (d->state) {
    case MVUS_Pending:
    case MVUS_Completed:
    case MVUS_ErrorOccured:
        painter.setPen(QPen(frame_color(d->state), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(face);
        break;
    case MVUS_Running:
    case MVUS_RollingBack: {
        QPainterPath border;
        border.addRect(QRectF(0, 0, width(), height()));
        const QPointF light = border.pointAtPercent(d->phase);
        const QPoint centre((width() - 1) / 2, (height() - 1) / 2);
        const qreal angle = std::atan2(light.y() - centre.y(), light.x() - centre.x());
        QConicalGradient gradient(centre, -qRadiansToDegrees(angle));
        gradient.setColorAt(0, frame_color(d->state));
        gradient.setColorAt(1, Qt::transparent);
        QPainterPath inner;
        inner.addRect(QRectF(2, 2, width() - 4, height() - 4));
        painter.fillPath(border.subtracted(inner), gradient);
        break;
    }
    default:
        break;
    }
    painter.end();
    QWidget::paintEvent(event);
}
