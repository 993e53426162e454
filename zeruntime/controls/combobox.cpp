#include "combobox.h"

#include <QEvent>
#include <QListView>
#include <QPainter>

namespace {
constexpr qreal corner_radius = 5;
constexpr int hovered_alpha = 10;
constexpr int resting_alpha = 20;
constexpr int arrow_side = 12;
}

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    listView = new QListView(this);
    listView->setStyleSheet(QStringLiteral("QAbstractItemView{border:none;background-color:transparent;}"
                                           "QAbstractItemView::item{min-height:30px;padding-left:5px;"
                                           "selection-background-color:'#7873f5'}"));
    setView(listView);

    QWidget *popup = listView->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    popup->installEventFilter(this);
    popup->setFocusPolicy(Qt::NoFocus);

    uncheckedIcon = QIcon(QStringLiteral(":/zemo/resource/cbx_-1.png"));
    checkedIcon = QIcon(QStringLiteral(":/zemo/resource/cbx_1.png"));
    arrow = QPixmap(QStringLiteral(":/zemo/resource/cbx_downarrow.svg"));

    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ComboBox::onCurrentIndexChanged);
}

ComboBox::~ComboBox() = default;

void ComboBox::addItem(const QString &text, const QVariant &userData)
{
    QComboBox::addItem(count() == 0 ? checkedIcon : uncheckedIcon, text, userData);
}

int ComboBox::checkedIndex() const
{
    return markedIndex;
}

void ComboBox::onCurrentIndexChanged(int index)
{
    if (index == markedIndex)
        return;
    setItemIcon(markedIndex, uncheckedIcon);
    setItemIcon(index, checkedIcon);
    markedIndex = index;
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (listView && watched == listView->window() && event->type() == QEvent::Paint) {
        auto *popup = static_cast<QWidget *>(watched);
        QPainter painter(popup);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::lightGray);
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(QPoint(0, 0), QPoint(popup->width() - 1, popup->height() - 1)));
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, underMouse() ? hovered_alpha : resting_alpha));
    painter.drawRoundedRect(QRect(0, 0, w, h), corner_radius, corner_radius);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(QRect(QPoint(10, 0), QPoint(w - 33, h - 1)), Qt::AlignLeft | Qt::AlignVCenter, currentText());

    painter.drawPixmap(QRect(w - 22, (h - arrow_side) / 2, arrow_side, arrow_side), arrow);
}

void ComboBox::showPopup()
{
    QComboBox::showPopup();
}
