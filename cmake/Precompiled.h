// Headers precompiled for every target of ours when VELSO_PCH is on (the sanitized build):
// the standard library and the Qt modules that the target's include path reaches.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if __has_include(<QObject>)
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#endif
#if __has_include(<QWidget>)
#include <QApplication>
#include <QDialog>
#include <QWidget>
#endif
#if __has_include(<QPrinter>)
#include <QPrinter>
#endif
