#pragma once
// Fakes of the screens the CT-e console opens through its seams. Each fake records what the
// console asked of it in a log the test keeps; registering one lasts for the scope of the
// registration object, after which the stand-in is back.
#include "cte/ServicosCCe.h"
#include "cte/ServicosCteCopiar.h"
#include "cte/ServicosCteDetalhe.h"
#include "cte/ServicosEDoc.h"
#include "cte/ServicosImportacaoXml.h"

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <functional>

namespace zorva::cte_test {

template <class Tela>
class Registrada {
public:
    explicit Registrada(typename ServicoTela<Tela>::Fabrica fabrica) { ServicoTela<Tela>::Registra(std::move(fabrica)); }
    ~Registrada() { ServicoTela<Tela>::Registra({}); }
    Registrada(const Registrada&) = delete;
    Registrada& operator=(const Registrada&) = delete;
};

// What every fake screen records: the calls in order, and how many screens are still alive.
struct Registro {
    QStringList chamadas;
    int vivas = 0;
    // Runs inside the screen's main call (to throw, for instance).
    std::function<void()> durante;
};

class TelaFalsa {
public:
    explicit TelaFalsa(Registro& registro) : registro_(registro) { ++registro_.vivas; }
    virtual ~TelaFalsa() { --registro_.vivas; }

protected:
    void chamada(const QString& texto)
    {
        registro_.chamadas << texto;
        if (registro_.durante)
            registro_.durante();
    }
    Registro& registro_;
};

// The manager lists what it would manage: the CT-es under the console's key that are closed.
class EDocFalso : public TelaEDoc, TelaFalsa {
public:
    using TelaFalsa::TelaFalsa;
    void gerenciarCTe() override
    {
        QStringList ids;
        db::Query q(*db::Connection::byName(QStringLiteral("Data_Base")),
                    QStringLiteral("SELECT C.ID_CTE FROM ZORVA_FIS.CTE C WHERE C.FECHADO = 1 AND C.ID_CTE IN "
                                   "(SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :chave) "
                                   "ORDER BY C.NUMERO_DOCUMENTO"));
        q.bind(QStringLiteral("chave"), kChaveCtesEDoc);
        q.exec();
        while (q.next())
            ids << q.value(0).toString();
        chamada(QStringLiteral("gerenciarCTe ") + ids.join(u','));
    }
};

class CCeFalsa : public TelaCartaCorrecaoCTe, TelaFalsa {
public:
    using TelaFalsa::TelaFalsa;
    void gerenciarCCE(int id_cte, qint16& qtdeCCe) override
    {
        qtdeCCe = 2;
        chamada(QStringLiteral("gerenciarCCE %1").arg(id_cte));
    }
};

class CopiaFalsa : public TelaCteCopiar, TelaFalsa {
public:
    using TelaFalsa::TelaFalsa;
    void AbreOrigem(qint64 idCte, qint64 codigoEmpresa, qint64 codigoEmitente) override
    {
        registro_.chamadas << QStringLiteral("AbreOrigem %1 %2 %3").arg(idCte).arg(codigoEmpresa).arg(codigoEmitente);
    }
    int ShowModal() override
    {
        chamada(QStringLiteral("ShowModal"));
        return 1;
    }
};

class ImportacaoFalsa : public TelaCteImportarArquivoXML, TelaFalsa {
public:
    using TelaFalsa::TelaFalsa;
    int ShowModal() override
    {
        chamada(QStringLiteral("ShowModal empresa %1").arg(v_codigo_empresa));
        return 1;
    }
};

// The editor records the call and the dataset it was given.
class EditorFalso : public EditorCte, TelaFalsa {
public:
    using TelaFalsa::TelaFalsa;
    void NovoRegistro(db::Dataset& MTable) override { registra(QStringLiteral("NovoRegistro"), MTable); }
    void AlteraRegistro(db::Dataset& MTable) override { registra(QStringLiteral("AlteraRegistro"), MTable); }
    void ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int) override
    {
        registra(QStringLiteral("ExcluiRegistro") + (Pergunta ? QStringLiteral(" pergunta") : QString()), MTable);
    }

private:
    void registra(const QString& nome, db::Dataset& tabela)
    {
        chamada(nome + u' ' + tabela.objectName() + u' '
                + (tabela.IsEmpty() ? QString() : tabela.FieldByName(QStringLiteral("ID_CTE")).AsString()));
    }
};

// Registers a fake of a screen whose calls go to the log.
template <class Tela, class Falsa>
Registrada<Tela> registraFalsa(Registro& registro)
{
    return Registrada<Tela>([&registro](QWidget*) -> std::unique_ptr<Tela> { return std::make_unique<Falsa>(registro); });
}

} // namespace zorva::cte_test
