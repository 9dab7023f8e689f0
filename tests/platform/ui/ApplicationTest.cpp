// The module inside a host program that already runs a Qt application.
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace zorva::ui {
namespace {

TEST(Application, TheHostsApplicationIsUsedAndNeverDestroyed)
{
    QCoreApplication* host = QCoreApplication::instance();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(ensureApplication());
    EXPECT_FALSE(ownsApplication());
    releaseApplication();
    EXPECT_EQ(QCoreApplication::instance(), host);
}

} // namespace
} // namespace zorva::ui
