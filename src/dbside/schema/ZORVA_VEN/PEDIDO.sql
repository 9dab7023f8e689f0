-- Sales orders, with the taxpayer observation a branch sale carries on its NF-e (OBS_CONT) and
-- the collection species the order is charged with.
CREATE TABLE ZORVA_VEN.PEDIDO (
    NUMERO_PEDIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    OBS_CONT       VARCHAR2(60),
    ESPECIE_COBRANCA  NUMBER(10),
    -- State ('A' approved, 'F' invoiced, 'C' cancelled), company, client, loading list, category.
    SITUACAO                  VARCHAR2(1),
    CODIGO_EMPRESA            NUMBER(4),
    CODIGO_CLIENTE            NUMBER(10),
    SEQUENCIAL_ROMANEIO       NUMBER(10),
    SEQUENCIAL_CATEGORIA_PEDIDO NUMBER(10),
    DATA_EMISSAO              DATE,
    -- 1 for a re-delivery order; the Supplier Pay transaction of the order.
    REENTREGA      NUMBER(1),
    SUPPLIER_CODIGO_TRANSACAO  VARCHAR2(60),
    -- The client entity, its representative and the commission kind.
    ID_ENTIDADE_CLIENTE          NUMBER(10),
    ID_ENTIDADE_REPRESENTANTE    NUMBER(10),
    SEQUENCIAL_ESPECIE_COMISSAO  NUMBER(10),
    -- For a sale on account of a third party, the remittance order.
    NUMERO_PEDIDO_REMESSA        NUMBER(10),
    -- Where and in which loading order the order is delivered, when, and its sales representative.
    SEQUENCIAL_LOCAL_ENTREGA  NUMBER(10),
    ORDEM_CARREGAMENTO        NUMBER(5),
    DATA_ENTREGA              DATE,
    CODIGO_REPRESENTANTE      NUMBER(10),
    -- The card checkout: the payment link (id and address), the provider's order number, the card
    -- situation ('P' link pending, 'A' authorised or captured, 'R' refused, 'C' cancelled), when the
    -- order last changed, and the margin over the order's value that the card pre-authorises.
    ID_LINK                   VARCHAR2(100),
    URL_LINK                  VARCHAR2(500),
    ORDER_NUMBER_LINK         VARCHAR2(100),
    CARTAO_SITUACAO           VARCHAR2(1),
    DATA_ALTERACAO            DATE,
    PERCENTUAL_PRE_AUTORIZACAO NUMBER(7,4)
);
