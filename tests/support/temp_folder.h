#pragma once

// A test fixture with a temporary folder of its own, removed with everything in it after the test.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

} // namespace testsupport
