#include <QCoreApplication>
#include <gtest/gtest.h>

// QProcess and the file classes want an application object.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
