#ifndef APPCONFIG_H
#define APPCONFIG_H

#include <QObject>
#include <QScopedPointer>
#include <QVariant>

// The program's key/value settings: an INI file (UTF-8) in the user's configuration directory,
// placed by the organisation and application names of the application object, which must be
// set before the first use. value() and set_value() are class operations; every set_value()
// writes the file at once and emits config_updated.
class AppConfig : public QObject
{
    Q_OBJECT

public:
    static AppConfig *instance();
    ~AppConfig() override;

    static QVariant value(const QString &key, const QVariant &default_value = QVariant());
    static void set_value(const QString &key, const QVariant &value);

signals:
    void config_updated();

private:
    AppConfig();

    struct Private;
    QScopedPointer<Private> d;
};

#endif
