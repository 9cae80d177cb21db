#pragma once

#include <QStringList>

// One entry point per command group of lumora-lab. `args` holds the words
// after the group name (for "lumora-lab pricelist dump F": "dump", "F").
// Each returns the process exit code.
int runPricelistCommand(const QStringList& args);
int runDesignCommand(const QStringList& args);
int runLangCommand(const QStringList& args);
int runMapCommand(const QStringList& args);
int runCodeCommand(const QStringList& args);
int runOrderCommand(const QStringList& args);
int runDiscCommand(const QStringList& args);
int runUpdateCommand(const QStringList& args);
int runPictureCommand(const QStringList& args);
// "order upload": the words after "upload".
int runOrderUpload(const QStringList& words);
