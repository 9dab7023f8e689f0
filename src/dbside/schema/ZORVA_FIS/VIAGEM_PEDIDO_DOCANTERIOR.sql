-- Previous documents of a trip order: the CT-es issued elsewhere for that order's cargo. ORIGEM
-- "A" marks the rows the CT-e XML import wrote; ARQUIVO_CTE holds that file's text.
CREATE TABLE ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR (
    ID_VIAGEM_PEDIDO_DOCANTERIOR  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CTE_VIAGEM_PEDIDO          NUMBER(10),
    CHAVE_ACESSO                  VARCHAR2(44),
    ORIGEM                        VARCHAR2(1),
    ARQUIVO_CTE                   CLOB
);
-- A CT-e is a previous document of a trip order once.
CREATE UNIQUE INDEX ZORVA_FIS.UK_VIAGEM_PEDIDO_DOCANT_CHAVE ON ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR (ID_CTE_VIAGEM_PEDIDO, CHAVE_ACESSO);
