#pragma once

// The C headers of libburn and libisofs, in the order they need. libisofs
// uses the fixed-width integers without including them. In C++ libburn puts
// its names into namespace `burn`, while libisofs declares a global
// `struct burn_source` of the same layout; libburnSource() converts one
// into the other. Only .cpp files of this folder include this header.
#include <stdint.h>

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

inline burn::burn_source* libburnSource(::burn_source* source)
{
    return reinterpret_cast<burn::burn_source*>(source);
}
