#include "appconfig.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QSharedPointer>

#include <cstdlib>
#include <mutex>

namespace {

AppConfig *the_config = nullptr;
std::once_flag config_once;

void destroy_config()
{
    delete the_config;
    the_config = nullptr;
}

}

struct AppConfig::Private
{
    QMutex mutex;
    QSharedPointer<QSettings> settings;
};

AppConfig *AppConfig::instance()
{
    std::call_once(config_once, [] {
        the_config = new AppConfig;
        qAddPostRoutine(destroy_config);
        std::atexit(destroy_config);
    });
    return the_config;
}

AppConfig::AppConfig()
    : d(new Private)
{
    d->settings.reset(new QSettings(this));
    d->settings->setIniCodec("UTF-8");
}

AppConfig::~AppConfig()
{
    d->settings->sync();
}

QVariant AppConfig::value(const QString &key, const QVariant &default_value)
{
    AppConfig *config = instance();
    QMutexLocker locker(&config->d->mutex);
    if (!config->d->settings->contains(key))
        return default_value;
    return config->d->settings->value(key);
}

void AppConfig::set_value(const QString &key, const QVariant &value)
{
    AppConfig *config = instance();
    {
        QMutexLocker locker(&config->d->mutex);
        config->d->settings->setValue(key, value);
        config->d->settings->sync();
    }
    emit config->config_updated();
}
