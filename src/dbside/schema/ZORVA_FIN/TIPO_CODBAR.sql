-- A bar-code layout type of a bank: how its boletos' bar codes and typeable lines split into the
-- columns of a payment modality (the field rows in CONFIG_BOLETO).
CREATE TABLE ZORVA_FIN.TIPO_CODBAR (
    ID_TIPO_CODBAR  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_BANCO    NUMBER(5),
    DESCRICAO       VARCHAR2(100)
);
