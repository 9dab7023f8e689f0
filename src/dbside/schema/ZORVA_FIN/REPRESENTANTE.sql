-- Sales representatives (agents) of the orders, each an entity.
CREATE TABLE ZORVA_FIN.REPRESENTANTE (
    CODIGO_REPRESENTANTE  NUMBER(10) NOT NULL PRIMARY KEY,
    RAZAO_SOCIAL          VARCHAR2(100),
    FONE                  VARCHAR2(20),
    E_MAIL                VARCHAR2(100),
    ID_ENTIDADE           NUMBER(10)
);
