/*
 * Extends the file database with the chain of rows that leads from a shipped box back to the farm
 * its animal came from, and gives tests control over the fake library. The library's path is also
 * put into an environment variable, so that the code under test can load the same file. A test
 * scripts an answer, runs the sender, and then asks the library how often it was called and with
 * which arguments.
 */
#pragma once
// A database file (the sender reads the stored XML on a session of its own, ArquivoFixture) holding
// one loading list with one order of a participating client: one shipped box cut from one carcass quarter,
// with its slaughter, carcass, farm, purchase and transit-guide data. The fake vendor library is
// loaded and scripted by the test.
#include "ArquivoFixture.h"
#include "main/TestLocations.h"

#include <dlfcn.h>

namespace zorva::integracoes_test {

inline constexpr qint64 kRomaneioSafeTrace = 50;
inline constexpr qint64 kPedidoSafeTrace = 100;

// The test's own handle on the library. Loading a file that is already loaded yields the same
// instance, so an answer scripted here is seen by other code in the process that opens the same
// path.
class BibliotecaFalsa {
public:
    // RTLD_NOW resolves every symbol at once, so an incomplete library fails here and not in the
    // middle of a test. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    BibliotecaFalsa() : handle_(dlopen(zorva::test::location("ZORVA_FAKE_DLLSAFETRACE").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL))
    {
        // Throwing from the constructor means the destructor never runs, so dlclose is not called
        // with a null handle.
        if (!handle_)
            throw std::runtime_error(dlerror());
        // Called for each new object because a library that is still loaded keeps the state an
        // earlier test left in it.
        funcao<void (*)()>("fake_safetrace_limpa")();
    }
    ~BibliotecaFalsa() { dlclose(handle_); }
    void responde(const QByteArray& texto) { funcao<void (*)(const char*)>("fake_safetrace_responde")(texto.constData()); }
    int chamadas() { return funcao<int (*)()>("fake_safetrace_chamadas")(); }
    QByteArray argumento(int chamada, int argumento)
    {
        // The text is copied up to its first zero byte, so the result stays valid after further
        // calls and after the library is closed.
        return QByteArray(funcao<const char* (*)(int, int)>("fake_safetrace_argumento")(chamada, argumento));
    }

private:
    template<class F>
    F funcao(const char* nome)
    {
        // dlsym knows nothing of types: F must be the exact signature of the exported C function,
        // and nome its unmangled name.
        return reinterpret_cast<F>(dlsym(handle_, nome));
    }
    void* handle_;
};

// The base class has the database ready and the library is loaded before this constructor's body
// runs; the body then sets the variable and inserts the rows.
class SafeTraceFixture : public ArquivoFixture {
protected:
    SafeTraceFixture()
    {
        // The variable belongs to the whole process, so the destructor removes it again and later
        // fixtures do not inherit it.
        qputenv("ZORVA_SAFETRACE_BIBLIOTECA", zorva::test::location("ZORVA_FAKE_DLLSAFETRACE").toLocal8Bit());
        carregar();
    }
    ~SafeTraceFixture() override { qunsetenv("ZORVA_SAFETRACE_BIBLIOTECA"); }

    void carregar()
    {
        insere("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORÍFICO DEMO LTDA"}, {"CGC", "11.222.333/0001-81"},
                                     {"UF", "PR"}, {"CIDADE", "CURITIBA"}, {"SIF", "1234"}});
        // The user and password are stored with blanks around them, so a sender that does not trim
        // them passes the blanks on.
        insere("ZORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"INTEGRA_SAFE_TRACE", 1}, {"URL_SAFE_TRACE", "https://rastreio.exemplo/ws"},
                                        {"USUARIO_SAFE_TRACE", " frigorifico "}, {"SENHA_SAFE_TRACE", " s3nh4 "},
                                        {"DESTINATARIO_SAFE_TRACE", "qualidade@exemplo.com.br"}});
        insere("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 10}, {"CGC", "01.234.567/0001-95"}, {"RAZAO_SOCIAL", "AÇOUGUE BOM CORTE"},
                                     {"ATIVO_SAFE_TRACE", 1}});
        insere("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", kPedidoSafeTrace}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 10},
                                    {"SEQUENCIAL_ROMANEIO", kRomaneioSafeTrace}});
        // The order has two invoices whose numbers run against their keys: key 1 holds 556 and key
        // 2 holds 555. Picking by lowest key and picking by lowest number therefore give different
        // answers.
        insere("ZORVA_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA", 1}, {"NUMERO_PEDIDO", kPedidoSafeTrace}, {"NOTA_SAIDA", 556}});
        insere("ZORVA_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA", 2}, {"NUMERO_PEDIDO", kPedidoSafeTrace}, {"NOTA_SAIDA", 555}});
        // The bar code is text, which preserves its leading zero.
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 7}, {"DESCRICAO", "PICANHA BOVINA RESFRIADA EMBALADA A VACUO"},
                                     {"CODIGO_BARRA", "0789123456789"}});
        insere("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"NUMERO_PEDIDO", kPedidoSafeTrace}, {"SEQUENCIAL_PRODUTO", 7}});
        insere("ZORVA_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 1}, {"SEQUENCIAL_ITEM_PEDIDO", 1}, {"ID_LOTE", 20}, {"PESO", 1234.5}});
        // Lot 20 is the shipped box. Its production, deboning and slaughter dates fall on the
        // 10th, 9th and 8th, so a mixed-up date is visible.
        insere("ZORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 20}, {"ID_TABELA_PCP", 30}, {"NUMERO_CAIXA", "CX00000000001234567"},
                                          {"DATA_PRODUCAO", QDateTime(QDate(2026, 12, 10), QTime(10, 0))},
                                          {"DATA_ABATE", QDateTime(QDate(2026, 12, 8), QTime(12, 0))}, {"CODIGO_SIF", "1234"},
                                          {"ID_PALLET_EXPEDICAO", "PL9"}});
        insere("ZORVA_PCP.FAMILIA", {{"ID_FAMILIA", 3}, {"DESCRICAO", "DIANTEIRO"}});
        insere("ZORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 30}, {"ID_FAMILIA", 3}});
        // Box and carcass meet through table 30: lot 20 and production order 40 both point at it,
        // deboning weighing 41 points at the order, and lot 21 points at the weighing.
        insere("ZORVA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 40}, {"ID_TABELA_PCP", 30}});
        insere("ZORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 41}, {"ID_ORDEM_PRODUCAO", 40},
                                             {"DATA_MOVIMENTO", QDateTime(QDate(2026, 12, 9), QTime(7, 0))}});
        insere("ZORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 21}, {"ID_PESAGEM_DESOSSA", 41}, {"CODIGO_SIF", "1234"}});
        // The quarter joins lot 21 to slaughter record 23, which opens the way to the carcass, the
        // slaughter lot and the purchase.
        insere("ZORVA_PCP.QUARTEIO", {{"ID_QUARTEIO", 22}, {"ID_LOTE_ENTRADA", 21}, {"ID_REGISTRO_ABATE", 23}, {"BANDA", 1}});
        insere("ZORVA_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", 23}, {"ID_LOTE_ABATE", 24}, {"CODIGO_EMPRESA", 1},
                                            {"SEQUENCIA_ABATE", 17}, {"SEXO", "M"}, {"NUMERO_DENTES", 4}});
        // The two weights differ, 130.25 and 128, so a test can tell which one was taken.
        insere("ZORVA_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", 25}, {"ID_REGISTRO_ABATE", 23}, {"PESO1", 130.25}, {"PESO2", 128},
                                             {"ID_QUALIDADE_CARCACA", 26}});
        insere("ZORVA_PEC.QUALIDADE_CARCACA", {{"ID_QUALIDADE_CARCACA", 26}, {"DESCRICAO", "MEDIANA"}});
        // From here the path runs to purchase 27, then to farm 28, which leads to its owner,
        // entity 29, and to city 31.
        insere("ZORVA_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 24}, {"DATA", QDateTime(QDate(2026, 12, 8), QTime(5, 0))}, {"SEQUENCIA", 8},
                                        {"ID_ORDEM_COMPRA_GADO", 27}});
        insere("ZORVA_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 27}, {"ID_PROPRIEDADE_RURAL", 28}});
        insere("ZORVA_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 28}, {"ID_ENTIDADE", 29}, {"DESCRICAO", "FAZENDA BOA VISTA"},
                                               {"ID_CIDADE", 31}, {"NIRF", "123"}, {"NUMERO_CAR", "PR-1"}});
        insere("ZORVA_VEN.ENTIDADE", {{"ID_ENTIDADE", 29}, {"NOME", "JOSÉ PRODUTOR"}, {"CPF_CNPJ", "012.345.678-90"}});
        insere("ZORVA_FIN.CIDADE", {{"ID_CIDADE", 31}, {"DESCRICAO", "GUARAPUAVA"}, {"UF", "PR"}, {"LATITUDE", "-25.39"},
                                    {"LONGITUDE", "-51.46"}});
        // Receipt 32 hangs from the same purchase, and the producer's invoice, the transit guide
        // and the received item all hang from the receipt.
        insere("ZORVA_PEC.RECEBIMENTO_GADO", {{"ID_RECEBIMENTO_GADO", 32}, {"ID_ORDEM_COMPRA_GADO", 27}});
        insere("ZORVA_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 33}, {"ID_RECEBIMENTO_GADO", 32},
                                                  {"NUMERO_NOTA_FISCAL_PRODUTOR", "000123"}});
        insere("ZORVA_PEC.GTA", {{"ID_GTA", 34}, {"ID_RECEBIMENTO_GADO", 32}, {"NUMERO_GTA", "GTA-9"}});
        // The species name takes two more steps: the item points at species 36, and that at group
        // 37, which holds the text.
        insere("ZORVA_PEC.ITEM_RECEBIMENTO_GADO", {{"ID_ITEM_RECEBIMENTO_GADO", 35}, {"ID_RECEBIMENTO_GADO", 32}, {"ID_ESPECIE_GADO", 36}});
        insere("ZORVA_PEC.ESPECIE_GADO", {{"ID_ESPECIE_GADO", 36}, {"ID_GRUPO_ESPECIE", 37}});
        insere("ZORVA_PEC.GRUPO_ESPECIE", {{"ID_GRUPO_ESPECIE", 37}, {"DESCRICAO", "BOVINO"}});
    }

    BibliotecaFalsa biblioteca;
};

// A local date-time as the XML writes it: in UTC, marked so.
inline QString emUtc(const QDateTime& local, const char* formato = "yyyy-MM-dd HH:mm:ss")
{
    return local.toUTC().toString(QString::fromLatin1(formato)) + QStringLiteral(" UTC");
}

} // namespace zorva::integracoes_test
