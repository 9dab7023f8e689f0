-- The title species each database user may use.
CREATE TABLE ZORVA_FIN.ESPECIE_TITULO_USUARIO (
    SEQUENCIAL_ESPECIE_TITULO  NUMBER(10) NOT NULL,
    USUARIO                    VARCHAR2(30) NOT NULL
);
