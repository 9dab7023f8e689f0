-- Foreign-trade figures of an exporting NF-e: the state and place where the goods leave the
-- country.
CREATE TABLE ZORVA_NFE.NOTA_FISCAL_COMERCIO_EXTERIOR (
    ID_NOTA_FISCAL_COMERCIO_EXTERIOR  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_NOTA_FISCAL                    NUMBER(10) NOT NULL,
    UF_SAIDA                          VARCHAR2(2),
    LOCAL_SAIDA                       VARCHAR2(60)
);
