// Texts cross between the model (code page 1251) and Qt (UTF-16) through
// iconv's UTF-8. Byte 0x98, which 1251 leaves undefined, stands for U+0098
// both ways as in the model, so every byte survives a round trip; a
// character 1251 lacks becomes '?'.
#include <iconv.h>

#include <cerrno>

#include "QtPch.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{
namespace
{

class Converter
{
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; at a sequence the target lacks, bad(in, out) writes what
    // stands for it and answers how many input bytes it took.
    template <class Bad>
    std::string Run(const std::string& in, Bad bad)
    {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char buffer[1024];
        while (left > 0)
        {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
            {
                const std::size_t took = std::min(left, bad(src, left, out));
                src += took;
                left -= took;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

} // namespace

QString FromAnsi(const std::string& text)
{
    thread_local Converter toUtf8("UTF-8", "CP1251");
    const std::string utf8 = toUtf8.Run(text,
                                        [](const char*, std::size_t, std::string& out)
                                        {
                                            out += "\xC2\x98";
                                            return std::size_t{1};
                                        });
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToAnsi(const QString& text)
{
    thread_local Converter toAnsi("CP1251", "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    return toAnsi.Run(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                      [](const char* at, std::size_t left, std::string& out)
                      {
                          const auto lead = static_cast<unsigned char>(at[0]);
                          if (left >= 2 && lead == 0xC2 && static_cast<unsigned char>(at[1]) == 0x98)
                          {
                              out += '\x98';
                              return std::size_t{2};
                          }
                          out += '?';
                          // Skip the whole character: its lead byte tells its length.
                          std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                          return n;
                      });
}

} // namespace qtpresenter
