-- Cities with their state and IBGE code.
CREATE TABLE ZORVA_PDV.CIDADE (
    ID_CIDADE                     NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                     VARCHAR2(60),
    UF                            VARCHAR2(2),
    CODIGO_MUNICIPIO_IBGE         VARCHAR2(7)
);
