// The module page: which groups of the patch the user chose, shown by category with one card
// per group of the current category.

#include "installer.h"

#include "installer_p.h"

#include "controls/flatelement.h"
#include "controls/flowlayout.h"
#include "controls/messagebox.h"
#include "model/zegroupdata.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>

using zemo::ZeDefine;
using zemo::ZeGroupData;

namespace {

bool has_check_state(const QListWidgetItem *item)
{
    return item->data(Qt::CheckStateRole).isValid();
}

Qt::CheckState summary_state(int all, int checked, int partly)
{
    if (partly > 0 || (checked > 0 && checked < all))
        return Qt::PartiallyChecked;
    return checked == all ? Qt::Checked : Qt::Unchecked;
}

// The value with two decimals and the unit right behind it, as "1.50MB".
QString size_text(double kib)
{
    return ZeDefine::instance()->human_size_text(ZeDefine::instance()->human_size_from_kib(kib));
}

} // namespace

QList<FlatElement *> Installer::group_cards() const
{
    // Cards of the previous category stay children until their deferred deletion; they were
    // hidden when they were taken out, and count no more.
    QList<FlatElement *> cards;
    for (FlatElement *card : group_container->findChildren<FlatElement *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!card->isHidden())
            cards.append(card);
    }
    return cards;
}

void Installer::rebuild_module_selection()
{
    d->selected_groups.clear();
    category_list->clear();
    qDeleteAll(group_container->findChildren<FlatElement *>(QString(), Qt::FindDirectChildrenOnly));

    int total_actionable = 0;
    int total_selected = 0;
    for (const QString &category : d->patch->categories()) {
        QListWidgetItem *item = new QListWidgetItem(category_list);
        item->setText(category);
        item->setToolTip(zemo::plain_tooltip(category));
        item->setStatusTip(category);
        item->setData(Qt::UserRole, category);
        int category_actionable = 0;
        int category_selected = 0;
        for (const ZeGroupData &group : d->patch->groups_in_category(category)) {
            if (!group.actionable())
                continue;
            ++category_actionable;
            if (group.default_selected) {
                ++category_selected;
                d->selected_groups.insert(group.name);
            }
        }
        if (category_actionable > 0) {
            item->setCheckState(summary_state(category_actionable, category_selected, 0));
        } else {
            item->setText(tr("[Installed] ") + category);
            item->setIcon(QIcon(QStringLiteral(":/zemo/resource/icon_yes.svg")));
            item->setForeground(QBrush(Qt::darkGray, Qt::SolidPattern));
        }
        total_actionable += category_actionable;
        total_selected += category_selected;
    }
    category_list->setCurrentRow(0);

    if (total_actionable > 0) {
        // The box only shows the defaults here; its handler is for the user's own clicks.
        const QSignalBlocker blocker(select_all_check);
        select_all_check->setCheckState(summary_state(total_actionable, total_selected, 0));
        select_all_check->setText(tr("Select all module"));
    } else {
        select_all_check->setText(tr("No modules to check"));
    }
    select_all_check->setEnabled(total_actionable > 0);
}

void Installer::summarise_categories()
{
    int all = 0;
    int checked = 0;
    int partly = 0;
    for (int row = 0; row < category_list->count(); ++row) {
        const QListWidgetItem *item = category_list->item(row);
        if (!has_check_state(item))
            continue;
        ++all;
        if (item->checkState() == Qt::Checked)
            ++checked;
        else if (item->checkState() == Qt::PartiallyChecked)
            ++partly;
    }
    if (all == 0)
        return;
    const QSignalBlocker blocker(select_all_check);
    select_all_check->setCheckState(summary_state(all, checked, partly));
}

void Installer::apply_category_check(QListWidgetItem *item)
{
    if (!has_check_state(item))
        return;
    const Qt::CheckState state = item->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    const bool checked = state == Qt::Checked;
    if (item == category_list->currentItem()) {
        // Greyed cards are not checkable and keep their state; each change of a card brings
        // the set and the category's mark in step through the card's own handler.
        for (FlatElement *card : group_cards())
            card->setChecked(checked);
        return;
    }
    // Only groups the user may still choose enter the selection: an installed or inapplicable
    // group has a greyed card that could never take it out again, and would be installed.
    const QString category = item->data(Qt::UserRole).toString();
    for (const ZeGroupData &group : d->patch->groups_in_category(category)) {
        if (!checked)
            d->selected_groups.remove(group.name);
        else if (group.actionable())
            d->selected_groups.insert(group.name);
    }
}

void Installer::apply_select_all(int state)
{
    select_all_check->setTristate(false);
    const Qt::CheckState category_state = state == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
    for (int row = 0; row < category_list->count(); ++row) {
        QListWidgetItem *item = category_list->item(row);
        if (!has_check_state(item))
            continue;
        item->setCheckState(category_state);
        apply_category_check(item);
    }
}

void Installer::select_all_in_category()
{
    const QListWidgetItem *item = category_list->currentItem();
    if (!item || !has_check_state(item))
        return;
    const bool check = item->checkState() != Qt::Checked;
    for (FlatElement *card : group_cards()) {
        if (card->is_selectable())
            card->setChecked(check);
    }
}

void Installer::reverse_selection()
{
    for (FlatElement *card : group_cards()) {
        if (card->is_selectable())
            card->setChecked(!card->isChecked());
    }
}

void Installer::show_category_groups(QListWidgetItem *current)
{
    for (FlatElement *card : group_cards()) {
        card->hide();
        group_layout->removeWidget(card);
        card->deleteLater();
    }
    if (!current || !d->patch)
        return;

    const QString category = current->data(Qt::UserRole).toString();
    const Qt::CheckState category_state = has_check_state(current) ? current->checkState() : Qt::Unchecked;
    for (const ZeGroupData &group : d->patch->groups_in_category(category)) {
        const QString size = size_text(d->patch->group_size(group.name, true));
        const QString tip = group.description.isEmpty() ? group.name : group.name + QLatin1Char(' ') + group.description;

        FlatElement *card = new FlatElement(group_container);
        group_layout->addWidget(card);
        // Lets the cards appear one by one. A click now would rebuild the cards under this
        // loop's feet, so the user's input waits until the category is complete.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        card->setText(group.name);
        card->set_subtext(size);
        card->setToolTip(zemo::plain_tooltip(tip));
        card->setStatusTip(tip);
        QPixmap icon;
        if (group.icon.canConvert<QPixmap>())
            icon = group.icon.value<QPixmap>();
        card->setIcon(QIcon(icon));
        card->setFont(font());
        card->setCheckable(true);
        card->setProperty("_ze_gdata", QVariant::fromValue(group));
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        const bool selectable = group.actionable();
        card->set_selectable(selectable);
        card->setCheckable(selectable);
        if (category_state == Qt::PartiallyChecked)
            card->setChecked(d->selected_groups.contains(group.name));
        else
            card->setChecked(category_state == Qt::Checked);

        connect(card, &FlatElement::toggled, this,
                [this, card, group, current](bool checked) { follow_card_toggle(card, group, current, checked); });
        connect(card, &FlatElement::customContextMenuRequested, this, [this, card, group] { open_card_menu(card, group); });
    }
    group_area->verticalScrollBar()->setValue(0);
}

void Installer::follow_card_toggle(FlatElement *card, const ZeGroupData &group, QListWidgetItem *item, bool checked)
{
    if (!card->is_selectable()) {
        explain_unselectable(group);
        return;
    }
    if (checked)
        d->selected_groups.insert(group.name);
    else
        d->selected_groups.remove(group.name);

    const QList<FlatElement *> cards = group_cards();
    int unselectable = 0;
    int checked_cards = 0;
    for (const FlatElement *each : cards) {
        if (!each->is_selectable())
            ++unselectable;
        else if (each->isChecked())
            ++checked_cards;
    }
    const Qt::CheckState state = checked_cards == 0                              ? Qt::Unchecked
                                 : cards.size() - unselectable == checked_cards ? Qt::Checked
                                                                                : Qt::PartiallyChecked;
    item->setData(Qt::CheckStateRole, state);
}

void Installer::open_card_menu(FlatElement *card, const ZeGroupData &group)
{
    group_info_action->setData(QVariant::fromValue(group));
    const QPoint below = card->mapToGlobal(QPoint(0, 0)) + QPoint(0, card->height());
    QMenu::exec({ group_info_action, select_all_action, reverse_selection_action }, below, nullptr, nullptr);
}

void Installer::explain_unselectable(const ZeGroupData &group)
{
    MessageBox box(MessageBox::Info, QString(), QString(), QString(), { MessageBoxButton { tr("OK"), 3, true } }, this);
    if (!group.enabled)
        box.set_message(group.state.isEmpty() ? tr("This module does not require installation") : group.state);
    else
        box.set_message(tr("This module is already installed on your computer, no need to install it again"));
    box.exec();
}

void Installer::show_component_info()
{
    const ZeGroupData group = group_info_action->data().value<ZeGroupData>();
    const QString size = size_text(d->patch->group_size(group.name, false));
    const QString installed_size = size_text(d->patch->group_size(group.name, true));
    QStringList lines { tr("Name: ") + group.name, tr("Size: ") + size, tr("Installed Size: ") + installed_size,
                        tr("Description: ") + group.description, tr("Package List: ") };
    for (const zemo::ZePackageData &package : d->patch->group_packages(group.name, false, false))
        lines.append(QStringLiteral(" - %1[%2]").arg(package.name, package.version));
    const QString detail = lines.join(QLatin1Char('\n'));

    MessageBox box(MessageBox::Info, group.name, size, QString(),
                   { MessageBoxButton { tr("Close"), 0, true }, MessageBoxButton { tr("Copy"), 3, true } }, this);
    box.set_icon(QPixmap(QStringLiteral(":/zemo/resource/icon_package_src.svg")));
    // The detail editor reads markup; the patch's own texts are shown as they are.
    box.set_detail(Qt::convertFromPlainText(detail));
    box.set_message_wordwarp(false);
    box.set_submessage_wordwarp(false);
    if (box.exec() != 1)
        return;
    QGuiApplication::clipboard()->setText(detail, QClipboard::Clipboard);
    MessageBox copied(MessageBox::Success, tr("Successful"), tr("The component information has been copied to the clipboard."),
                      QString(), { MessageBoxButton { tr("OK"), 3, true } }, this);
    copied.exec();
}
