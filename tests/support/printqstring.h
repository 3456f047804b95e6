#pragma once
// Texts read as texts in failure messages, not as bytes.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}
