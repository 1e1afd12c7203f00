#pragma once

#include <initializer_list>

// A set of the values of a small enum, one bit each, written as a list
// where a table names it: {Command::Push, Command::Pull}.
template <typename Enum>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> values)
    {
        for (Enum value : values) bits_ |= Bit(value);
    }

    constexpr bool Has(Enum value) const { return (bits_ & Bit(value)) != 0; }
    constexpr EnumSet operator|(EnumSet other) const { return EnumSet(bits_ | other.bits_); }

private:
    constexpr explicit EnumSet(unsigned bits) : bits_(bits) {}
    static constexpr unsigned Bit(Enum value) { return 1u << static_cast<unsigned>(value); }

    unsigned bits_ = 0;
};
