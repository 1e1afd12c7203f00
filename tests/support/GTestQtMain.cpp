#include <QCoreApplication>

#include <gtest/gtest.h>

// GoogleTest's main with a Qt application object around the tests: QProcess
// and the file classes want one, and lock files name the application that
// holds them.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
