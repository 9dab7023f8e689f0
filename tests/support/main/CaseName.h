#pragma once
// Names of the cases of parametrized tests, so that ctest lists the same names on every run.
//
//     INSTANTIATE_TEST_SUITE_P(Rules, Translator, ::testing::ValuesIn(kCases), zorva::test::CaseName());
//
// A case is named by its own name field (`name`, or `nome` in the business code's tests); a case
// without one by what PrintTo shows of it, so give such a case struct a PrintTo that tells its
// cases apart. The text becomes a test name: letters and digits kept, a minus sign before a
// digit "minus", a decimal point between digits "p", any other run of characters one "_".
#include <QString>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace zorva::test {

inline std::string testName(const std::string& text)
{
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digitAfter = i + 1 < text.size() && digit(text[i + 1]);
        if (alnum(c))
            name += c;
        else if (c == '-' && digitAfter)
            name += "minus";
        else if (c == '.' && digitAfter && i > 0 && digit(text[i - 1]))
            name += 'p';
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? std::string("empty") : name;
}

inline std::string testName(const QString& text)
{
    return testName(text.toStdString());
}

inline std::string testName(const char* text)
{
    return testName(std::string(text));
}

struct CaseName {
    template<class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        if constexpr (requires { info.param.name; })
            return testName(info.param.name);
        else if constexpr (requires { info.param.nome; })
            return testName(info.param.nome);
        else
            return testName(::testing::PrintToString(info.param));
    }
};

} // namespace zorva::test
