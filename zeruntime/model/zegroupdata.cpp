#include "zegroupdata.h"

#include "zedefine.h"
#include "zerecordjson_p.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

namespace zemo {

namespace {

// Icons exist only under a GUI application; a console process neither makes nor writes them.
bool gui_process()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// Loaded once and shared by every default group, whatever thread makes the group.
QImage default_icon()
{
    static const QImage icon(ZeDefine::instance()->package_icon());
    return icon;
}

}

ZeGroupData::ZeGroupData()
{
    if (gui_process())
        icon = default_icon();
}

QJsonObject ZeGroupData::to_json(const ZeGroupData &data)
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), data.name);
    object.insert(QStringLiteral("category"), data.category);
    object.insert(QStringLiteral("description"), data.description);
    object.insert(QStringLiteral("default_selected"), data.default_selected);
    object.insert(QStringLiteral("script_enabling_controller"), data.script_enabling_controller);
    object.insert(QStringLiteral("script_pre_installation"), data.script_pre_installation);
    object.insert(QStringLiteral("script_post_installation"), data.script_post_installation);
    object.insert(QStringLiteral("script_verification_controller"), data.script_verification_controller);
    object.insert(QStringLiteral("sources"), recordjson::sorted_texts(data.sources));
    if (gui_process()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        data.icon.value<QImage>().save(&buffer, "PNG");
        const QByteArray base64 = png.toBase64();
        object.insert(QStringLiteral("icon"), base64.isEmpty() ? QJsonValue() : QJsonValue(QString::fromLatin1(base64)));
    }
    return object;
}

bool ZeGroupData::from_json(const QJsonObject &object, ZeGroupData &data)
{
    if (object.isEmpty())
        return false;
    auto value = [&object](const char *key) { return object.value(QLatin1String(key)); };
    ZeGroupData read;
    read.name = recordjson::text(value("name"));
    read.category = recordjson::text(value("category"));
    read.description = recordjson::text(value("description"));
    read.default_selected = recordjson::flag(value("default_selected"), true);
    read.script_enabling_controller = recordjson::text(value("script_enabling_controller"));
    read.script_pre_installation = recordjson::text(value("script_pre_installation"));
    read.script_post_installation = recordjson::text(value("script_post_installation"));
    read.script_verification_controller = recordjson::text(value("script_verification_controller"));
    read.sources = recordjson::text_set(value("sources"));
    if (gui_process())
        read.icon = QImage::fromData(QByteArray::fromBase64(recordjson::text(value("icon")).toLatin1()));
    data = read;
    return true;
}

bool ZeGroupData::operator==(const ZeGroupData &other) const
{
    return name == other.name && category == other.category && description == other.description
        && default_selected == other.default_selected && script_enabling_controller == other.script_enabling_controller
        && script_pre_installation == other.script_pre_installation
        && script_post_installation == other.script_post_installation
        && script_verification_controller == other.script_verification_controller && sources == other.sources
        && icon == other.icon;
}

}
