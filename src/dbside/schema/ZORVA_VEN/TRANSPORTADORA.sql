-- Carriers. Only those with GERAR_CONHECIMENTO_TRANSPORTE 1 issue CT-es; SERIE_TRANSPORTE is
-- their CT-e series, SERIE_TRANSPORTE_FORA_ESTADO the one for services that neither start nor
-- end in their state (used when UTILIZA_SERIE_TRAN_FORA_ESTADO is 1).
CREATE TABLE ZORVA_VEN.TRANSPORTADORA (
    SEQUENCIAL_TRANSPORTADORA       NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                     NUMBER(10),
    RAZAO_SOCIAL                    VARCHAR2(100),
    SERIE_TRANSPORTE                NUMBER(3),
    SERIE_TRANSPORTE_FORA_ESTADO    NUMBER(3),
    UTILIZA_SERIE_TRAN_FORA_ESTADO  NUMBER(1),
    GERAR_CONHECIMENTO_TRANSPORTE   NUMBER(1),
    SITUACAO_TRIBUTARIA_PIS_COFINS  VARCHAR2(2),
    ALIQUOTA_PIS                    NUMBER(7,4),
    ALIQUOTA_COFINS                 NUMBER(7,4),
    -- 1 when the carrier receives an e-mail of each authorised loading list, from the text
    -- template ID_AUTO_TEXTO.
    ENVIAR_EMAIL_TRANSPORTADORA     NUMBER(1),
    ID_AUTO_TEXTO                   NUMBER(10),
    -- 1: the carrier's trips are sent to the trip-monitoring service.
    UTILIZA_SISTEMA_MONITORAMENTO   NUMBER(1),
    -- The carrier's own registration data, written when the CT-e XML import registers an issuer.
    CGC                             VARCHAR2(18),
    INSCRICAO_ESTADUAL              VARCHAR2(20),
    ENDERECO                        VARCHAR2(200),
    BAIRRO                          VARCHAR2(60),
    CIDADE                          VARCHAR2(60),
    CEP                             VARCHAR2(9),
    NUMERO                          VARCHAR2(20),
    UF                              VARCHAR2(2),
    TELEFONE                        VARCHAR2(30),
    PLACA_VEICULO                   VARCHAR2(8)
);
CREATE INDEX ZORVA_VEN.IX_TRANSPORTADORA_ENTIDADE ON ZORVA_VEN.TRANSPORTADORA (ID_ENTIDADE);
