-- Sales orders, with the taxpayer observation a branch sale carries on its NF-e (OBS_CONT) and
-- the collection species the order is charged with.
CREATE TABLE ZORVA_VEN.PEDIDO (
    NUMERO_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    OBS_CONT       VARCHAR2(60),
    ESPECIE_COBRANCA  NUMBER(10),
    -- The client entity, its representative and the commission kind.
    ID_ENTIDADE_CLIENTE          NUMBER(10),
    ID_ENTIDADE_REPRESENTANTE    NUMBER(10),
    SEQUENCIAL_ESPECIE_COMISSAO  NUMBER(10),
    -- 1: the order is a redelivery of goods that came back.
    REENTREGA                    NUMBER(1),
    -- For a sale on account of a third party, the remittance order.
    NUMERO_PEDIDO_REMESSA        NUMBER(10)
);
