#include "ServicosTituloPagar.h"

namespace zorva {

namespace {

class CustoIndisponivel : public CustoTituloPagar {
public:
    bool PossuiRateio() override { return false; }
    void GeraCustoTituloPagar() override {}
    void Verifica_Rateio() override {}
    void Adiciona() override { TelaNaoDisponivel(kCaption); }
    void Modifica() override { TelaNaoDisponivel(kCaption); }
    void Exclui() override { TelaNaoDisponivel(kCaption); }

private:
    const QString kCaption = QStringLiteral("Distribuição Financeira");
};

class ModalidadeIndisponivel : public ModalidadeTituloPagar {
public:
    void Adiciona(db::Dataset&) override { TelaNaoDisponivel(kCaption); }
    void Modifica(db::Dataset&) override { TelaNaoDisponivel(kCaption); }
    void Exclui(db::Dataset&) override { TelaNaoDisponivel(kCaption); }

private:
    const QString kCaption = QStringLiteral("Modalidade de Pagamento");
};

class ParcelasIndisponivel : public ParcelasTituloPagar {
public:
    bool GeraParcelas(db::Dataset&) override { TelaNaoDisponivel(QStringLiteral("Gerar Parcelas Contas Pagar")); }
};

class OcorrenciaIndisponivel : public OcorrenciaTituloPagar {
public:
    void Adiciona(db::Dataset&) override { TelaNaoDisponivel(kCaption); }
    void Exclui(db::Dataset&) override { TelaNaoDisponivel(kCaption); }

private:
    const QString kCaption = QStringLiteral("Detalhes Ocorrências");
};

class AnexosIndisponivel : public AnexosTituloPagar {
public:
    void Adiciona(db::Dataset&) override { TelaNaoDisponivel(kCaption); }
    void Modifica(db::Dataset&) override { TelaNaoDisponivel(kCaption); }
    void Exclui(db::Dataset&) override { TelaNaoDisponivel(kCaption); }
    void Abre(qint64, bool) override { TelaNaoDisponivel(kCaption); }
    void Fecha() override {}

private:
    const QString kCaption = QStringLiteral("Título Pagar Detalhe Anexos");
};

} // namespace

std::unique_ptr<CustoTituloPagar> CustoTituloPagar::Indisponivel(QWidget*)
{
    return std::make_unique<CustoIndisponivel>();
}

std::unique_ptr<ModalidadeTituloPagar> ModalidadeTituloPagar::Indisponivel(QWidget*)
{
    return std::make_unique<ModalidadeIndisponivel>();
}

std::unique_ptr<ParcelasTituloPagar> ParcelasTituloPagar::Indisponivel(QWidget*)
{
    return std::make_unique<ParcelasIndisponivel>();
}

std::unique_ptr<OcorrenciaTituloPagar> OcorrenciaTituloPagar::Indisponivel(QWidget*)
{
    return std::make_unique<OcorrenciaIndisponivel>();
}

std::unique_ptr<AnexosTituloPagar> AnexosTituloPagar::Indisponivel(QWidget*)
{
    return std::make_unique<AnexosIndisponivel>();
}

} // namespace zorva
