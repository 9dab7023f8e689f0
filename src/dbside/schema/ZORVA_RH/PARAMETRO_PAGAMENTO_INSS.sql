-- The social-security (GPS) payment codes.
CREATE TABLE ZORVA_RH.PARAMETRO_PAGAMENTO_INSS (
    ID_PARAMETRO_PAGAMENTO_INSS  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO                       NUMBER(6),
    DESCRICAO                    VARCHAR2(500)
);
