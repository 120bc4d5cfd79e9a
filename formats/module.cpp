/*
 * Finds plugins in the program's folder and keeps the outcome of each first attempt in a table
 * shared by all threads. A failure is kept too, so a module file added later is not noticed until
 * the program restarts.
 */
#include "formats/module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <map>
#include <memory>
#include <mutex>

namespace formats {

QString programFolder() {
#ifdef Q_OS_LINUX
    // Without an application object (a test program), the kernel's name of the running file.
    if (!QCoreApplication::instance())
        return QFileInfo(QStringLiteral("/proc/self/exe"))
            .canonicalFilePath()
            .section(QLatin1Char('/'), 0, -2);
#endif
    return QCoreApplication::applicationDirPath();
}

QObject* loadModule(const QString& fileName, QString* why) {
    // Either instance is set and error is empty, or instance is null and error says why.
    struct Loaded {
        std::unique_ptr<QPluginLoader> loader;
        QObject* instance = nullptr;
        QString error;
    };
    static std::mutex mutex;
    static std::map<QString, Loaded> loaded;
    // Held during the load as well, so two threads asking for one module cannot both load it.
    const std::lock_guard<std::mutex> hold(mutex);
    auto found = loaded.find(fileName);
    if (found == loaded.end()) {
        const QString path = QDir(programFolder()).filePath(fileName);
        Loaded module;
        module.loader = std::make_unique<QPluginLoader>(path);
        if (!QFileInfo::exists(path))
            module.error = QStringLiteral("%1 is missing").arg(QDir::toNativeSeparators(path));
        else if (!(module.instance = module.loader->instance()))
            module.error =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), module.loader->errorString());
        found = loaded.emplace(fileName, std::move(module)).first;
    }
    // On success why is left untouched; a caller that needs no reason may pass null.
    if (!found->second.instance && why)
        *why = found->second.error;
    return found->second.instance;
}

} // namespace formats
