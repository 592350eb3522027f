// The options of the commands that run a route on the real panel (render, record): the fare data
// folder, the route and section as the keypad takes them, and a settings file to load first.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace faretool {

struct RouteOptions {
  QCommandLineOption data{QStringLiteral("data"), QStringLiteral("folder of the fare table files"),
                          QStringLiteral("DIR")};
  QCommandLineOption route{QStringLiteral("route"), QStringLiteral("route number, up to 5 digits"),
                           QStringLiteral("R")};
  QCommandLineOption section{QStringLiteral("section"),
                             QStringLiteral("start section, up to 3 digits"), QStringLiteral("S")};
  QCommandLineOption settings{QStringLiteral("settings"),
                              QStringLiteral("a settings file to load first"),
                              QStringLiteral("FILE.in4")};

  // -1 when the four are good; else the exit code (2 for a usage fault, 1 for a settings file
  // the program's load would stop on) after one line on stderr.
  int Check(const QCommandLineParser& parser, const QString& command) const;
};

}  // namespace faretool
