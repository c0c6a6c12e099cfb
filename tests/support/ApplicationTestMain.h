#pragma once

#include "tests/support/ModalBoxes.h"
#include "widgets/Application.h"

#include <QTest>

// QTEST_MAIN for suites whose forms call their handlers through the application object: the
// same, with an Application in place of the plain QApplication and the modal-box watchdog on.
#define GGT_APPLICATION_TEST_MAIN(TestObject) \
    int main(int argc, char **argv) \
    { \
        Application application(argc, argv); \
        ModalBoxes::installWatchdog(); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }
