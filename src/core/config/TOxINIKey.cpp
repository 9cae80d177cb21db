/*
 * Constructs an object that holds the name it is given.
 */
#include "config/TOxINIKey.h"

TOxINIKey::TOxINIKey(const QString& name)
    : m_name(name)
{
}
