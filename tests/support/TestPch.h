#pragma once
// The program's common headers and the test framework, compiled once for
// every test target.
#include "pch.h"

#include <QTest>
