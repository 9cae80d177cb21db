/*
 * Builds a key that has its name but no value yet.
 */
#include "config/IniKey.h"

IniKey::IniKey(const QString& name)
    : m_name(name)
{
}
