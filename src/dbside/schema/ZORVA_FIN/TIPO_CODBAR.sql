-- A bar-code layout type of a bank: how its boletos' bar codes and typeable lines split into the
-- columns of a payment modality (the field rows in CONFIG_BOLETO). CODIGO_BARRA_PADRAO = 1 marks
-- the bank's default type (at most one per bank).
CREATE TABLE ZORVA_FIN.TIPO_CODBAR (
    ID_TIPO_CODBAR  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_BANCO    NUMBER(5),
    DESCRICAO       VARCHAR2(100),
    CODIGO_BARRA_PADRAO  NUMBER(1)
);
