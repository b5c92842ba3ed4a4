// Everything the unit tests share, through one include.
#pragma once

#include "tests/support/built_package.h"
#include "tests/support/description_fixture.h"
#include "tests/support/package_image.h"
#include "tests/support/pe_test_support.h"
#include "tests/support/recording_screen.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"
#include "tests/support/string_charstream.h"
